-- What the expense budget editor of the sample reads: the budget lines as its lines provider gives
-- them, the documents' amounts not yet part of the lines (change notices in the making), and the
-- grid columns of the provider.

-- Amounts of documents that the lines do not hold yet, by the line key of the profile EXPENSE_LINE.
-- Some rows add to a line that exists, others are lines of their own (two of them share one key).
CREATE TABLE BUDGETLINE_DOCAMOUNT (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1, DOC_CAPTION TEXT,
    BUDGET_ID INTEGER NOT NULL REFERENCES BUDGET (ID), ESTIMATE_ID INTEGER NOT NULL REFERENCES ESTIMATE (ID),
    RECIPIENT_ID INTEGER, KFSR_CODE TEXT, KCSR_CODE TEXT, KVR_CODE TEXT, KESR_CODE TEXT, KADMR_CODE TEXT,
    KDF_CODE TEXT, KDE_CODE TEXT, KDR_CODE TEXT, PURPOSEFULGRANT_ID INTEGER, ANAL_KIND INTEGER,
    Q1_AMT TEXT, Q2_AMT TEXT, Q3_AMT TEXT, Q4_AMT TEXT
);

INSERT INTO BUDGETLINE_DOCAMOUNT (DOC_CAPTION, BUDGET_ID, ESTIMATE_ID, RECIPIENT_ID, KFSR_CODE, KCSR_CODE, KVR_CODE,
                                  KESR_CODE, KADMR_CODE, KDF_CODE, KDE_CODE, KDR_CODE, Q1_AMT, Q2_AMT, Q3_AMT,
                                  Q4_AMT) VALUES
    -- Added to lines that exist.
    ('Уведомление № 12 об изменении росписи', 1, 2, 0, '0104', '9910000190', '244', '221', '901', '000', '000',
     '01001', '0.00', '15000.00', '0.00', '0.00'),
    ('Уведомление № 14 об изменении росписи', 1, 3, 0, '0702', '0140100590', '611', '241', '903', '000', '000',
     '01001', '0.00', '0.00', '250000.00', '-50000.00'),
    ('Уведомление № 3 об изменении росписи', 2, 7, 0, '0503', '0140120020', '244', '223', '950', '000', '102',
     '01001', '0.00', '20000.00', '0.00', '0.00'),
    -- A line of its own, from two documents.
    ('Уведомление № 15 об изменении росписи', 1, 2, 0, '0113', '9920020050', '244', '226', '901', '000', '000',
     '01001', '30000.00', '0.00', '0.00', '0.00'),
    ('Уведомление № 16 об изменении росписи', 1, 2, 0, '0113', '9920020050', '244', '226', '901', '000', '000',
     '01001', '0.00', '20000.00', '0.00', '0.00'),
    -- A line of its own, from one document.
    ('Уведомление № 17 об изменении росписи', 1, 5, 0, '0106', '9910000190', '247', '223', '902', '000', '000',
     '01001', '0.00', '0.00', '0.00', '5000.00');

-- The forecast amounts of the lines, one per plan term number (the editor of forecasts shows them
-- as PLAN_AMT1 .. PLAN_AMT4).
CREATE TABLE BUDGETLINE_TERMAMOUNT (
    BUDGETLINE_ID INTEGER NOT NULL REFERENCES BUDGETLINE (ID), TERM INTEGER NOT NULL, PLAN_AMT TEXT,
    PRIMARY KEY (BUDGETLINE_ID, TERM)
);

INSERT INTO BUDGETLINE_TERMAMOUNT (BUDGETLINE_ID, TERM, PLAN_AMT) VALUES
    (1, 1, '2448000.00'), (1, 2, '2546000.00'), (1, 3, '2648000.00'),
    (3, 1, '16500000.00'), (3, 2, '17160000.00'), (3, 3, '17846000.00');

-- The lines and the documents' amounts as the editor's providers give them: a line without a
-- recipient or a purposeful grant has 0 there (none), as the line key carries it. The type of
-- financial provision (FSR_ID), which filters may select by, is no part of the line key; the
-- documents' amounts carry none. The change amounts (DQ1_AMT .. DQ4_AMT) are entered in the
-- editor's change mode; none is stored. The forecast amounts of the plan terms are PLAN_AMT1 ..
-- PLAN_AMT4.
CREATE VIEW EXPBUDGETLINES_VIEW AS
    SELECT ID, VERSION, BUDGET_ID, ANAL_KIND, ESTIMATE_ID, COALESCE(RECIPIENT_ID, 0) AS RECIPIENT_ID, KFSR_CODE,
           KCSR_CODE, KVR_CODE, KESR_CODE, KADMR_CODE, KDF_CODE, KDE_CODE, KDR_CODE,
           COALESCE(PURPOSEFULGRANT_ID, 0) AS PURPOSEFULGRANT_ID, FSR_ID, Q1_AMT, Q2_AMT, Q3_AMT, Q4_AMT,
           NULL AS DQ1_AMT, NULL AS DQ2_AMT, NULL AS DQ3_AMT, NULL AS DQ4_AMT,
           (SELECT T.PLAN_AMT FROM BUDGETLINE_TERMAMOUNT T WHERE T.BUDGETLINE_ID = BUDGETLINE.ID AND T.TERM = 1)
               AS PLAN_AMT1,
           (SELECT T.PLAN_AMT FROM BUDGETLINE_TERMAMOUNT T WHERE T.BUDGETLINE_ID = BUDGETLINE.ID AND T.TERM = 2)
               AS PLAN_AMT2,
           (SELECT T.PLAN_AMT FROM BUDGETLINE_TERMAMOUNT T WHERE T.BUDGETLINE_ID = BUDGETLINE.ID AND T.TERM = 3)
               AS PLAN_AMT3,
           (SELECT T.PLAN_AMT FROM BUDGETLINE_TERMAMOUNT T WHERE T.BUDGETLINE_ID = BUDGETLINE.ID AND T.TERM = 4)
               AS PLAN_AMT4
    FROM BUDGETLINE;

CREATE VIEW EXPBUDGETLINEDOCS_VIEW AS
    SELECT ID, VERSION, BUDGET_ID, ANAL_KIND, ESTIMATE_ID, COALESCE(RECIPIENT_ID, 0) AS RECIPIENT_ID, KFSR_CODE,
           KCSR_CODE, KVR_CODE, KESR_CODE, KADMR_CODE, KDF_CODE, KDE_CODE, KDR_CODE,
           COALESCE(PURPOSEFULGRANT_ID, 0) AS PURPOSEFULGRANT_ID, NULL AS FSR_ID, Q1_AMT, Q2_AMT, Q3_AMT, Q4_AMT,
           NULL AS DQ1_AMT, NULL AS DQ2_AMT, NULL AS DQ3_AMT, NULL AS DQ4_AMT,
           NULL AS PLAN_AMT1, NULL AS PLAN_AMT2, NULL AS PLAN_AMT3, NULL AS PLAN_AMT4
    FROM BUDGETLINE_DOCAMOUNT;

-- The keys of the tree's nodes: every line, and (FROM_DOCS 1) every documents' row, which the
-- editor's tree shows too when it asks for incomplete lines.
CREATE VIEW EXPBUDGETLINEKEYS_VIEW AS
    SELECT 0 AS FROM_DOCS, * FROM EXPBUDGETLINES_VIEW
    UNION ALL
    SELECT 1 AS FROM_DOCS, * FROM EXPBUDGETLINEDOCS_VIEW;

-- The grid columns of the lines provider: the four quarters, and their changes, shown in change
-- mode only.
INSERT INTO SYSPARAMS (NAME, VALUE) VALUES
    ('expbudgetlines.columns',
     '<COLUMNS>'
     || '<COL NAME="Q1_AMT" CAPTION="I квартал" VISIBLE="1"/>'
     || '<COL NAME="Q2_AMT" CAPTION="II квартал" VISIBLE="1"/>'
     || '<COL NAME="Q3_AMT" CAPTION="III квартал" VISIBLE="1"/>'
     || '<COL NAME="Q4_AMT" CAPTION="IV квартал" VISIBLE="1"/>'
     || '<COL NAME="DQ1_AMT" CAPTION="I квартал (изм)" VISIBLE="1"/>'
     || '<COL NAME="DQ2_AMT" CAPTION="II квартал (изм)" VISIBLE="1"/>'
     || '<COL NAME="DQ3_AMT" CAPTION="III квартал (изм)" VISIBLE="1"/>'
     || '<COL NAME="DQ4_AMT" CAPTION="IV квартал (изм)" VISIBLE="1"/>'
     || '</COLUMNS>');

INSERT INTO PROVIDER (NAME, PARAMS) VALUES
    ('EXPBUDGETLINES', 'expbudgetlines.columns');
