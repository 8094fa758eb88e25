-- The skills sheet's work database, dox\mharah.mdb of the program folder: the skills of
-- one subject of one grade (and of one section of it), written by the skills sheet window
-- just before it runs dox\123.rpt on this file.

-- One row per skill, read by position: 0 grade, 1 subject, 2 skill, 3 basic skill (mhMUST,
-- 1 = basic), 4 skill number, 5 section (empty when the skill's section code has no name),
-- 6 the word "أساسية" for a basic skill (empty otherwise), for the sheet to print.
CREATE TABLE "max" (
  "الصف" TEXT(100),
  "المادة" TEXT(100),
  "المهارة" TEXT(255),
  "اساسية" LONG,
  "رقم المهارة" LONG,
  "القسم" TEXT(100),
  "نوع المهارة" TEXT(20)
);

-- The sheet's heading: the school's name and school year, one row.
CREATE TABLE "المدرسة" (
  "اسم المدرسة" TEXT(150),
  "العام الدراسي" TEXT(50)
);
