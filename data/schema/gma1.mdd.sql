-- The exam committees: groups (bean) and their members (gma).
CREATE TABLE "bean" (
  "اسم المجموعة" TEXT CHECK (length("اسم المجموعة") <= 150),
  "المكان" TEXT CHECK (length("المكان") <= 150),
  "المشرف" TEXT CHECK (length("المشرف") <= 150)
) STRICT;

CREATE TABLE "gma" (
  "اسم الطالب" TEXT CHECK (length("اسم الطالب") <= 200),
  "الفصل" TEXT CHECK (length("الفصل") <= 150),
  "المجموعة" TEXT CHECK (length("المجموعة") <= 150)
) STRICT;
