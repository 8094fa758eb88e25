-- The print table of the group lists: name, class, group, location, supervisor.
CREATE TABLE "PRINTREPORT" (
  "اسم الطالب" TEXT(200),
  "الفصل" TEXT(150),
  "المجموعة" TEXT(150),
  "المكان" TEXT(150),
  "المشرف" TEXT(150)
);
