-- The empty student-list database: every class, grade and school list is a copy.
-- NAME: position 0 a row number nobody writes, 1..17 the student's fields, 18 the pupil's rank.
CREATE TABLE "NAME" (
  "م" INTEGER PRIMARY KEY,
  "اسم الفصل" TEXT CHECK (length("اسم الفصل") <= 255),
  "رقم الطالب" TEXT CHECK (length("رقم الطالب") <= 255),
  "اسم الطالب" TEXT CHECK (length("اسم الطالب") <= 255),
  "اسم ولي امر الطالب" TEXT CHECK (length("اسم ولي امر الطالب") <= 255),
  "الصله" TEXT CHECK (length("الصله") <= 255),
  "هاتف المنزل" TEXT CHECK (length("هاتف المنزل") <= 255),
  "الجوال" TEXT CHECK (length("الجوال") <= 255),
  "هاتف العمل" TEXT CHECK (length("هاتف العمل") <= 255),
  "اسم قريب للطالب" TEXT CHECK (length("اسم قريب للطالب") <= 255),
  "رقم الهاتف" TEXT CHECK (length("رقم الهاتف") <= 255),
  "رقم هوية ولى امر الطالب" TEXT CHECK (length("رقم هوية ولى امر الطالب") <= 255),
  "تاريخ هوية امر الطالب" TEXT CHECK (length("تاريخ هوية امر الطالب") <= 255),
  "مصدر  الهوية" TEXT CHECK (length("مصدر  الهوية") <= 255),
  "تاريخ الميلاد" TEXT CHECK (length("تاريخ الميلاد") <= 255),
  "مكان الميلاد" TEXT CHECK (length("مكان الميلاد") <= 255),
  "الجنسية" TEXT CHECK (length("الجنسية") <= 255),
  "حالة القيد" TEXT CHECK (length("حالة القيد") <= 255),
  "الترتيب" INTEGER DEFAULT 0
) STRICT;
CREATE UNIQUE INDEX "NAME_اسم الطالب" ON "NAME" ("اسم الطالب");

-- name1: one student's row for an individual sheet, in NAME's layout.
CREATE TABLE "name1" (
  "م" INTEGER PRIMARY KEY,
  "اسم الفصل" TEXT CHECK (length("اسم الفصل") <= 255),
  "رقم الطالب" TEXT CHECK (length("رقم الطالب") <= 255),
  "اسم الطالب" TEXT CHECK (length("اسم الطالب") <= 255),
  "اسم ولي امر الطالب" TEXT CHECK (length("اسم ولي امر الطالب") <= 255),
  "الصله" TEXT CHECK (length("الصله") <= 255),
  "هاتف المنزل" TEXT CHECK (length("هاتف المنزل") <= 255),
  "الجوال" TEXT CHECK (length("الجوال") <= 255),
  "هاتف العمل" TEXT CHECK (length("هاتف العمل") <= 255),
  "اسم قريب للطالب" TEXT CHECK (length("اسم قريب للطالب") <= 255),
  "رقم الهاتف" TEXT CHECK (length("رقم الهاتف") <= 255),
  "رقم هوية ولى امر الطالب" TEXT CHECK (length("رقم هوية ولى امر الطالب") <= 255),
  "تاريخ هوية امر الطالب" TEXT CHECK (length("تاريخ هوية امر الطالب") <= 255),
  "مصدر  الهوية" TEXT CHECK (length("مصدر  الهوية") <= 255),
  "تاريخ الميلاد" TEXT CHECK (length("تاريخ الميلاد") <= 255),
  "مكان الميلاد" TEXT CHECK (length("مكان الميلاد") <= 255),
  "الجنسية" TEXT CHECK (length("الجنسية") <= 255),
  "حالة القيد" TEXT CHECK (length("حالة القيد") <= 255),
  "الترتيب" INTEGER DEFAULT 0
) STRICT;
