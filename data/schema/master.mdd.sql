-- The empty student-list database: every class, grade and school list is a copy of it.
-- NAME: position 0 a row number nobody writes, 1..17 the student's fields in the order the
-- rebuild writes them (2 the number, 3 the name), 18 the pupil's rank.  A second row with the
-- same name is refused.
CREATE TABLE "NAME" (
  "م" COUNTER PRIMARY KEY,
  "اسم الفصل" TEXT(255),
  "رقم الطالب" TEXT(255),
  "اسم الطالب" TEXT(255),
  "اسم ولي امر الطالب" TEXT(255),
  "الصله" TEXT(255),
  "هاتف المنزل" TEXT(255),
  "الجوال" TEXT(255),
  "هاتف العمل" TEXT(255),
  "اسم قريب للطالب" TEXT(255),
  "رقم الهاتف" TEXT(255),
  "رقم هوية ولى امر الطالب" TEXT(255),
  "تاريخ هوية امر الطالب" TEXT(255),
  "مصدر  الهوية" TEXT(255),
  "تاريخ الميلاد" TEXT(255),
  "مكان الميلاد" TEXT(255),
  "الجنسية" TEXT(255),
  "حالة القيد" TEXT(255),
  "الترتيب" LONG DEFAULT 0
);
CREATE UNIQUE INDEX "اسم الطالب" ON "NAME" ("اسم الطالب");

-- name1: the one student of an individual sheet, in NAME's layout (position k for k).
CREATE TABLE "name1" (
  "م" COUNTER PRIMARY KEY,
  "اسم الفصل" TEXT(255),
  "رقم الطالب" TEXT(255),
  "اسم الطالب" TEXT(255),
  "اسم ولي امر الطالب" TEXT(255),
  "الصله" TEXT(255),
  "هاتف المنزل" TEXT(255),
  "الجوال" TEXT(255),
  "هاتف العمل" TEXT(255),
  "اسم قريب للطالب" TEXT(255),
  "رقم الهاتف" TEXT(255),
  "رقم هوية ولى امر الطالب" TEXT(255),
  "تاريخ هوية امر الطالب" TEXT(255),
  "مصدر  الهوية" TEXT(255),
  "تاريخ الميلاد" TEXT(255),
  "مكان الميلاد" TEXT(255),
  "الجنسية" TEXT(255),
  "حالة القيد" TEXT(255),
  "الترتيب" LONG DEFAULT 0
);
