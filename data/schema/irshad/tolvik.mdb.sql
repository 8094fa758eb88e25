-- The work database of the skill reports, irshad\tolvik.mdb: the skill entry
-- window empties a table and fills it just before each print, and the rows
-- stay until the next print of the same report.  The program writes both
-- tables by position; the names it relies on are mharanumbers,
-- studentnumbers, madahnumber, safe and must.  The last fields are there for
-- the reports to print: the grade's name and "أساسية" for a basic skill.

-- The skill statistics (irshad\123.rpt): one row per skill of a subject of a
-- grade with the number of its non-mastered marks in the term and period.
CREATE TABLE varnel (
  madahname      TEXT(50),      -- subject name
  mharanumbers   LONG,          -- skill number
  studentnumbers LONG DEFAULT 0, -- non-mastered marks of the skill
  madahnumber    LONG,          -- subject number
  safe           LONG,          -- grade number
  mharaname      TEXT(255),     -- skill description
  fasl           TEXT(10),      -- term
  fatrah         TEXT(10),      -- period
  must           LONG,          -- 1: a basic skill
  safname        TEXT(50),      -- the grade's name, for the headings
  mustname       TEXT(10)       -- "أساسية" for a basic skill, else empty
);

-- The remedial-methods form (irshad\1234.rpt): one row per student and skill
-- not mastered in a subject of one class.
CREATE TABLE varnel1 (
  madahname      TEXT(50),      -- subject name
  mharanumbers   LONG,          -- skill number
  studentnumbers LONG DEFAULT 0, -- always 0
  madahnumber    LONG,          -- subject number
  safe           LONG,          -- grade number
  mharaname      TEXT(255),     -- skill description
  fasl           TEXT(10),      -- term
  fatrah         TEXT(10),      -- period
  must           LONG,          -- 1: a basic skill
  studentname    TEXT(100),     -- the student's name as the class list has it
  saffasl        TEXT(110),     -- grade and class, "<grade>/<class>"
  mustname       TEXT(10)       -- "أساسية" for a basic skill, else empty
);
