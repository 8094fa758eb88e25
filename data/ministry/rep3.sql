-- The ministry system's list of the schools kept on this computer (rep3.mdb
-- in the ministry data folder).  The program reads MAR1 by position: 0 the
-- school's name, 1 its one-character key; rows in table order.
CREATE TABLE MAR1 (
  name  TEXT(100),
  "key" TEXT(1)
);
