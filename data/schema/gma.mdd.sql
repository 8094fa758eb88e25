-- The print table of the group lists.
CREATE TABLE "PRINTREPORT" (
  "اسم الطالب" TEXT CHECK (length("اسم الطالب") <= 200),
  "الفصل" TEXT CHECK (length("الفصل") <= 150),
  "المجموعة" TEXT CHECK (length("المجموعة") <= 150),
  "المكان" TEXT CHECK (length("المكان") <= 150),
  "المشرف" TEXT CHECK (length("المشرف") <= 150)
) STRICT;
