-- The school's database of the ministry's school information system, as the
-- program finds it in the ministry data folder (maaref.mdb, or m<key>aref.mdb
-- on a computer with several schools).  The ministry system owns this file;
-- the program reads it and writes absences, skill marks and students' contact
-- and identity data.  This is our stand-in for that Access database: every
-- table and field the program relies on, with the types the program expects.
--
-- Written in Jet's terms (see data/schema/README.md); the sample library
-- builds it through the database layer.  Student and staff numbers
-- (numberh), names and phone numbers are texts; grade, class and code fields
-- are numbers; the parts of a Hijri date (fields ending in _d, _m and _y, and
-- the week dates of week_code) are texts, kept as the ministry system wrote
-- them ("7" or "07"): TEXT(2) for a day or month, TEXT(4) for a year.
--
-- Table order (rowid) is the order the program walks; several tables are also
-- read by field position, so the column order below is part of the format:
-- week_code (positions 0..8), st_mrk_mharat (0..5), mw_mawaddata (0..2).
--
-- Nothing here is unique: the ministry data may hold duplicate rows (two
-- absences of one day, two marks of one skill, two codes of one group) and
-- the program must cope with them.  The indexes serve look-ups by student
-- number only; a single-field index keeps rows of one number in table order.

-- A student.  Enrolled: all1 = 1000 and alshobah = 1.
CREATE TABLE st_student (
  numberh      TEXT(20),   -- student number (civil record number)
  name1        TEXT(50),   -- first name
  name2        TEXT(50),   -- father's name
  name3        TEXT(50),   -- grandfather's name
  name4        TEXT(50),   -- family name
  alsaf        SHORT,      -- grade number
  alfasel      SHORT,      -- class serial (st_fosool.mosalsalf)
  all1         LONG,       -- 1000: on the school's roll
  alshobah     SHORT,      -- 1: attending
  walyalamrnam TEXT(100),  -- guardian's name
  silatalgrabh TEXT(20),   -- guardian's relation ("الاب", ...)
  tel_n1       TEXT(20),   -- home telephone
  MobileNo     TEXT(20),   -- guardian's mobile
  tel_n2       TEXT(20),   -- work telephone
  gribaltalib  TEXT(100),  -- a relative's name
  tel_n3       TEXT(20),   -- the relative's telephone
  hawihnum1    TEXT(20),   -- guardian's identity number
  date3_d      TEXT(2),    -- guardian's identity date / residence permit issued
  date3_m      TEXT(2),
  date3_y      TEXT(4),
  masdar1      TEXT(50),   -- where the guardian's identity was issued
  miladh_d     TEXT(2),    -- date of birth
  miladh_m     TEXT(2),
  miladh_y     TEXT(4),
  makan        TEXT(50),   -- place of birth
  gnsiyah      SHORT,      -- nationality, tarmeez group 17 (1: Saudi)
  halatalgaid  BYTE,       -- 1 new, 2 promoted, 3 repeating, 4 repeating two years or more
  sum100       SHORT,      -- end-of-year result (1: promoted)
  rsoobnum     SHORT,      -- number of failed subjects
  natigah      SHORT,      -- result code
  mrg1         SHORT,
  mrg2         SHORT,
  tdg1         SHORT,
  tdg2         SHORT,
  trtib_saf    SHORT,      -- year rank in the grade
  trtib_fasel  SHORT,      -- year rank in the class
  hawihnum     TEXT(20),   -- student's identity number
  masdar       TEXT(50),   -- where the student's identity was issued
  date1_d      TEXT(2),    -- student's identity date
  date1_m      TEXT(2),
  date1_y      TEXT(4),
  date2_d      TEXT(2),    -- student's identity expiry
  date2_m      TEXT(2),
  date2_y      TEXT(4),
  date4_d      TEXT(2),    -- residence permit expiry
  date4_m      TEXT(2),
  date4_y      TEXT(4),
  hawihnow     BYTE        -- identity kind: 1 civil card, 2 family card, 3 birth certificate, 4 passport, 5 residence permit
);
CREATE INDEX st_student_numberh ON st_student (numberh);

-- A grade.  fsolcount 0: the grade has no classes; testnow 2: an early grade
-- evaluated continuously.
CREATE TABLE st_sofoof (
  alsaf     SHORT,
  safname   TEXT(50),
  fsolcount SHORT,
  testnow   BYTE
);

-- A class of a grade.
CREATE TABLE st_fosool (
  alsaf     SHORT,
  mosalsalf SHORT,
  faslname  TEXT(50)
);

-- The school (first row).
CREATE TABLE sch_school1 (
  schoolname TEXT(100),
  telephoon  TEXT(20),
  fax1       TEXT(20)
);

-- The school year (first row).
CREATE TABLE sch_start1 (
  aamderasi TEXT(20),
  manager   TEXT(100)
);

-- Code tables: group no1, code no2, text name1.
CREATE TABLE tarmeez (
  no1   SHORT,
  no2   LONG,
  name1 TEXT(50)
);

-- A staff member.  On the staff: malak 1 or 2.
CREATE TABLE em_empolyee (
  numberh       TEXT(20),   -- civil record number
  name1         TEXT(50),
  name2         TEXT(50),
  name3         TEXT(50),
  name4         TEXT(50),
  malak         BYTE,       -- 1, 2: on the staff
  sefah         SHORT,      -- job, tarmeez group 44
  miladh_y      TEXT(4),    -- year of birth
  mbadatehok_y  TEXT(4),    -- started in government service
  mbadatehok_m  TEXT(2),
  mbadatehok_d  TEXT(2),
  mbadatewaz_y  TEXT(4),    -- started in the ministry
  mbadatewaz_m  TEXT(2),
  mbadatewaz_d  TEXT(2),
  mbadatemnt_y  TEXT(4),    -- started in the education administration
  mbadatemnt_m  TEXT(2),
  mbadatemnt_d  TEXT(2),
  mbadatescl_y  TEXT(4),    -- started in this school
  mbadatescl_m  TEXT(2),
  mbadatescl_d  TEXT(2),
  jawal         TEXT(20),   -- mobile
  HOME_TEL      TEXT(20),
  gnsiyah       SHORT,      -- nationality, group 17
  makan         TEXT(50),   -- place of birth
  igtema        BYTE,       -- marital status, group 15
  hay1          LONG,       -- district, group 9
  streetm1      TEXT(100),  -- main street
  streetf1      TEXT(100),  -- side street
  homenum       TEXT(10),   -- building number
  city1         SHORT,      -- city, group 2
  po_rmz        TEXT(10),   -- postal code
  po_box        TEXT(10)    -- post box
);
CREATE INDEX em_empolyee_numberh ON em_empolyee (numberh);

-- A staff member's education (the first row of a number counts).
CREATE TABLE em_taalemia (
  numberh     TEXT(20),
  moahel      SHORT,      -- qualification, group 16
  takasos     SHORT,      -- specialisation, group 27
  moahlmasdar TEXT(100),  -- where the qualification was obtained
  aamderasy   TEXT(10),   -- year of graduation
  TAKHASOS1   SHORT,      -- minor specialisation, group 27
  tarbawy     BYTE,       -- educational qualification: 1 yes, 2 no
  dawla       SHORT       -- country of the qualification, group 46
);
CREATE INDEX em_taalemia_numberh ON em_taalemia (numberh);

-- A staff member's post (the first row of a number counts).
CREATE TABLE em_wazefiah (
  numberh           TEXT(20),
  WAZEFANO          TEXT(20),   -- post number
  taeenno           TEXT(20),   -- appointment decision number
  taeendate_y       TEXT(4),
  taeendate_m       TEXT(2),
  taeendate_d       TEXT(2),
  guidance_no       TEXT(20),   -- assignment number
  guidance_date_y   TEXT(4),
  guidance_date_m   TEXT(2),
  guidance_date_d   TEXT(2),
  mostwa            TEXT(5),    -- salary level
  daraja            TEXT(5)     -- salary step
);
CREATE INDEX em_wazefiah_numberh ON em_wazefiah (numberh);

-- A school week, read by position: 0 code, 1 term, 2 week label, 3..5 start
-- day, month, year, 6..8 end day, month, year (Saturday to Wednesday).
CREATE TABLE week_code (
  code      LONG,
  term      SHORT,
  week_name TEXT(50),
  sd        TEXT(2),
  sm        TEXT(2),
  sy        TEXT(4),
  ed        TEXT(2),
  em        TEXT(2),
  ey        TEXT(4)
);

-- One absence of one student on one school day.
CREATE TABLE st_gheyab (
  numberh        TEXT(20),
  mosalsal       SHORT,      -- serial among the student's rows
  date1_d        TEXT(2),
  date1_m        TEXT(2),
  date1_y        TEXT(4),
  othr           TEXT(2),    -- "1" excused, "2" unexcused
  week_no        SHORT,      -- position of the week in its term's week list
  term           SHORT,
  isPrinting     SHORT,
  DayName        SHORT,      -- 1 Saturday .. 5 Wednesday
  absent_dissent SHORT       -- reason of an unexcused absence 1..5, or Null
);
CREATE INDEX st_gheyab_numberh ON st_gheyab (numberh);

-- A subject of a grade, read by position: 0 grade, 1 subject number, 2 name.
CREATE TABLE mw_mawaddata (
  alsaf     SHORT,
  maddano   SHORT,
  maddaname TEXT(50)
);

-- A skill of a subject of a grade.  mhMUST 1: a basic skill; MahType: the
-- skill's section, tarmeez group 91.
CREATE TABLE mad_mhar (
  alsaf   SHORT,
  madnum  SHORT,
  mhnum   SHORT,
  mhname  TEXT(255),
  mhMUST  BYTE,
  MahType SHORT
);

-- One skill mark of a student, read by position 0..5.  fderasi term 1/2,
-- ffatrah period 1/2; good1 1 mastered, 2 not mastered.
CREATE TABLE st_mrk_mharat (
  numberh TEXT(20),
  madnum  SHORT,
  mhnum   SHORT,
  fderasi BYTE,
  ffatrah BYTE,
  good1   BYTE
);
CREATE INDEX st_mrk_mharat_numberh ON st_mrk_mharat (numberh);

-- A student's rank in a period (month 1..3): in the grade and in the class.
CREATE TABLE st_count1 (
  numberh   TEXT(20),
  month     BYTE,
  sortsaf1  SHORT,
  sortfasl1 SHORT
);
CREATE INDEX st_count1_numberh ON st_count1 (numberh);
