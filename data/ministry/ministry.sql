-- The school's database of the ministry's school information system, as the
-- program finds it in the ministry data folder (maaref.mdb, or m<key>aref.mdb
-- on a computer with several schools).  The ministry system owns this file;
-- the program reads it and writes absences, skill marks and students' contact
-- and identity data.  This is our stand-in for that Access database: every
-- table and field the program relies on, with the types the program expects.
--
-- Types: student and staff numbers (numberh), names and phone numbers are
-- text; grade, class and code fields are numbers; the parts of a Hijri date
-- (fields ending in _d, _m and _y, and the week dates of week_code) are texts,
-- kept as the ministry system wrote them ("7" or "07").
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
  numberh      TEXT,     -- student number (civil record number)
  name1        TEXT,     -- first name
  name2        TEXT,     -- father's name
  name3        TEXT,     -- grandfather's name
  name4        TEXT,     -- family name
  alsaf        INTEGER,  -- grade number
  alfasel      INTEGER,  -- class serial (st_fosool.mosalsalf)
  all1         INTEGER,  -- 1000: on the school's roll
  alshobah     INTEGER,  -- 1: attending
  walyalamrnam TEXT,     -- guardian's name
  silatalgrabh TEXT,     -- guardian's relation ("الاب", ...)
  tel_n1       TEXT,     -- home telephone
  MobileNo     TEXT,     -- guardian's mobile
  tel_n2       TEXT,     -- work telephone
  gribaltalib  TEXT,     -- a relative's name
  tel_n3       TEXT,     -- the relative's telephone
  hawihnum1    TEXT,     -- guardian's identity number
  date3_d      TEXT,     -- guardian's identity date / residence permit issued
  date3_m      TEXT,
  date3_y      TEXT,
  masdar1      TEXT,     -- where the guardian's identity was issued
  miladh_d     TEXT,     -- date of birth
  miladh_m     TEXT,
  miladh_y     TEXT,
  makan        TEXT,     -- place of birth
  gnsiyah      INTEGER,  -- nationality, tarmeez group 17 (1: Saudi)
  halatalgaid  INTEGER,  -- 1 new, 2 promoted, 3 repeating, 4 repeating two years or more
  sum100       INTEGER,  -- end-of-year result (1: promoted)
  rsoobnum     INTEGER,  -- number of failed subjects
  natigah      INTEGER,  -- result code
  mrg1         INTEGER,
  mrg2         INTEGER,
  tdg1         INTEGER,
  tdg2         INTEGER,
  trtib_saf    INTEGER,  -- year rank in the grade
  trtib_fasel  INTEGER,  -- year rank in the class
  hawihnum     TEXT,     -- student's identity number
  masdar       TEXT,     -- where the student's identity was issued
  date1_d      TEXT,     -- student's identity date
  date1_m      TEXT,
  date1_y      TEXT,
  date2_d      TEXT,     -- student's identity expiry
  date2_m      TEXT,
  date2_y      TEXT,
  date4_d      TEXT,     -- residence permit expiry
  date4_m      TEXT,
  date4_y      TEXT,
  hawihnow     INTEGER   -- identity kind: 1 civil card, 2 family card, 3 birth certificate, 4 passport, 5 residence permit
) STRICT;
CREATE INDEX st_student_numberh ON st_student (numberh);

-- A grade.  fsolcount 0: the grade has no classes; testnow 2: an early grade
-- evaluated continuously.
CREATE TABLE st_sofoof (
  alsaf     INTEGER,
  safname   TEXT,
  fsolcount INTEGER,
  testnow   INTEGER
) STRICT;

-- A class of a grade.
CREATE TABLE st_fosool (
  alsaf     INTEGER,
  mosalsalf INTEGER,
  faslname  TEXT
) STRICT;

-- The school (first row).
CREATE TABLE sch_school1 (
  schoolname TEXT,
  telephoon  TEXT,
  fax1       TEXT
) STRICT;

-- The school year (first row).
CREATE TABLE sch_start1 (
  aamderasi TEXT,
  manager   TEXT
) STRICT;

-- Code tables: group no1, code no2, text name1.
CREATE TABLE tarmeez (
  no1   INTEGER,
  no2   INTEGER,
  name1 TEXT
) STRICT;

-- A staff member.  On the staff: malak 1 or 2.
CREATE TABLE em_empolyee (
  numberh       TEXT,     -- civil record number
  name1         TEXT,
  name2         TEXT,
  name3         TEXT,
  name4         TEXT,
  malak         INTEGER,  -- 1, 2: on the staff
  sefah         INTEGER,  -- job, tarmeez group 44
  miladh_y      TEXT,     -- year of birth
  mbadatehok_y  TEXT,     -- started in government service
  mbadatehok_m  TEXT,
  mbadatehok_d  TEXT,
  mbadatewaz_y  TEXT,     -- started in the ministry
  mbadatewaz_m  TEXT,
  mbadatewaz_d  TEXT,
  mbadatemnt_y  TEXT,     -- started in the education administration
  mbadatemnt_m  TEXT,
  mbadatemnt_d  TEXT,
  mbadatescl_y  TEXT,     -- started in this school
  mbadatescl_m  TEXT,
  mbadatescl_d  TEXT,
  jawal         TEXT,     -- mobile
  HOME_TEL      TEXT,
  gnsiyah       INTEGER,  -- nationality, group 17
  makan         TEXT,     -- place of birth
  igtema        INTEGER,  -- marital status, group 15
  hay1          INTEGER,  -- district, group 9
  streetm1      TEXT,     -- main street
  streetf1      TEXT,     -- side street
  homenum       TEXT,     -- building number
  city1         INTEGER,  -- city, group 2
  po_rmz        TEXT,     -- postal code
  po_box        TEXT      -- post box
) STRICT;
CREATE INDEX em_empolyee_numberh ON em_empolyee (numberh);

-- A staff member's education (the first row of a number counts).
CREATE TABLE em_taalemia (
  numberh     TEXT,
  moahel      INTEGER,  -- qualification, group 16
  takasos     INTEGER,  -- specialisation, group 27
  moahlmasdar TEXT,     -- where the qualification was obtained
  aamderasy   TEXT,     -- year of graduation
  TAKHASOS1   INTEGER,  -- minor specialisation, group 27
  tarbawy     INTEGER,  -- educational qualification: 1 yes, 2 no
  dawla       INTEGER   -- country of the qualification, group 46
) STRICT;
CREATE INDEX em_taalemia_numberh ON em_taalemia (numberh);

-- A staff member's post (the first row of a number counts).
CREATE TABLE em_wazefiah (
  numberh           TEXT,
  WAZEFANO          TEXT,  -- post number
  taeenno           TEXT,  -- appointment decision number
  taeendate_y       TEXT,
  taeendate_m       TEXT,
  taeendate_d       TEXT,
  guidance_no       TEXT,  -- assignment number
  guidance_date_y   TEXT,
  guidance_date_m   TEXT,
  guidance_date_d   TEXT,
  mostwa            TEXT,  -- salary level
  daraja            TEXT   -- salary step
) STRICT;
CREATE INDEX em_wazefiah_numberh ON em_wazefiah (numberh);

-- A school week, read by position: 0 code, 1 term, 2 week label, 3..5 start
-- day, month, year, 6..8 end day, month, year (Saturday to Wednesday).
CREATE TABLE week_code (
  code      INTEGER,
  term      INTEGER,
  week_name TEXT,
  sd        TEXT,
  sm        TEXT,
  sy        TEXT,
  ed        TEXT,
  em        TEXT,
  ey        TEXT
) STRICT;

-- One absence of one student on one school day.
CREATE TABLE st_gheyab (
  numberh        TEXT,
  mosalsal       INTEGER,  -- serial among the student's rows
  date1_d        TEXT,
  date1_m        TEXT,
  date1_y        TEXT,
  othr           TEXT,     -- "1" excused, "2" unexcused
  week_no        INTEGER,  -- position of the week in its term's week list
  term           INTEGER,
  isPrinting     INTEGER,
  DayName        INTEGER,  -- 1 Saturday .. 5 Wednesday
  absent_dissent INTEGER   -- reason of an unexcused absence 1..5, or Null
) STRICT;
CREATE INDEX st_gheyab_numberh ON st_gheyab (numberh);

-- A subject of a grade, read by position: 0 grade, 1 subject number, 2 name.
CREATE TABLE mw_mawaddata (
  alsaf     INTEGER,
  maddano   INTEGER,
  maddaname TEXT
) STRICT;

-- A skill of a subject of a grade.  mhMUST 1: a basic skill; MahType: the
-- skill's section, tarmeez group 91.
CREATE TABLE mad_mhar (
  alsaf   INTEGER,
  madnum  INTEGER,
  mhnum   INTEGER,
  mhname  TEXT,
  mhMUST  INTEGER,
  MahType INTEGER
) STRICT;

-- One skill mark of a student, read by position 0..5.  fderasi term 1/2,
-- ffatrah period 1/2; good1 1 mastered, 2 not mastered.
CREATE TABLE st_mrk_mharat (
  numberh TEXT,
  madnum  INTEGER,
  mhnum   INTEGER,
  fderasi INTEGER,
  ffatrah INTEGER,
  good1   INTEGER
) STRICT;
CREATE INDEX st_mrk_mharat_numberh ON st_mrk_mharat (numberh);

-- A student's rank in a period (month 1..3): in the grade and in the class.
CREATE TABLE st_count1 (
  numberh   TEXT,
  month     INTEGER,
  sortsaf1  INTEGER,
  sortfasl1 INTEGER
) STRICT;
CREATE INDEX st_count1_numberh ON st_count1 (numberh);
