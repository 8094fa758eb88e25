-- The societies: the groups (bean: name, location, supervisor) and their
-- members (gma: student name, class, group name).
CREATE TABLE "bean" (
  "اسم المجموعة" TEXT(150),
  "المكان" TEXT(150),
  "المشرف" TEXT(150)
);

CREATE TABLE "gma" (
  "اسم الطالب" TEXT(200),
  "الفصل" TEXT(150),
  "المجموعة" TEXT(150)
);
