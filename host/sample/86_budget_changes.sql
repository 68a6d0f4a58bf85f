-- The change documents that the expense budget editor's saves make (TASK with change_doc_lines):
-- one per saved document element, of class 160 (changes of the plans by quarter) or 164 (changes of
-- the forecasts by plan term).
CREATE TABLE BUDGETCHANGE_DOC (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1, DOCUMENTCLASS_ID INTEGER NOT NULL,
    BUDGET_ID INTEGER NOT NULL REFERENCES BUDGET (ID), CHANGE_DATE TEXT NOT NULL
);
