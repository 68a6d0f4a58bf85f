-- Profiles: the coordinates that key and describe a budget line. TYPE: 1 a code (NAME is the code
-- type), 2 a reference; ALIGN 1 left; LENGTH the code's length or the display width.

INSERT INTO BUDGET_PROFILE (ID, NAME, DESCRIPTION, CLIENT_OBJECT_NAME) VALUES
    (1, 'EXPENSE_LINE', 'Бюджетная строка расходов', 'ExpBudgetLineCoords'),
    (2, 'EXPENSE_KBK', 'Код бюджетной классификации расходов', 'ExpKBKCoords');

-- The catalogue of coordinates: one row per coordinate, with its usual field, caption and display.
INSERT INTO BUDGET_COORDINATE (ID, NAME, FIELD_NAME, CAPTION, REFERENCE, REF_PARAMS, REF_KEYFIELD, REF_FIELD,
                               DESCRIPTION, "ORDER", LENGTH, ALIGN, TYPE, "DEFAULT", REQUIRED, REF_CLASSNAME, WIDTH,
                               TYPEFIELD) VALUES
    (1, 'ESTIMATE', 'ESTIMATE_ID', 'Бланк расходов', 'ESTIMATE', NULL, 'ID', 'CAPTION',
     'Бланк расходов (бюджетная роспись, смета)', 1, 40, 1, 2, NULL, 1, 'TEstimateReference', 0, 0),
    (2, 'RECIPIENT', 'RECIPIENT_ID', 'Получатель', 'RECEIVER', NULL, 'ID', 'CAPTION',
     'Получатель бюджетных средств', 2, 40, 1, 2, '0', 0, 'TReceiverReference', 0, 0),
    (3, 'KFSR', 'KFSR_CODE', 'КФСР', 'KFSR', NULL, 'CODE', 'DESCRIPTION', 'Раздел, подраздел', 3, 4, 1, 1, NULL, 1,
     NULL, 0, 0),
    (4, 'KCSR', 'KCSR_CODE', 'КЦСР', 'KCSR', NULL, 'CODE', 'DESCRIPTION', 'Целевая статья', 4, 10, 1, 1, NULL, 1,
     NULL, 0, 0),
    (5, 'KVR', 'KVR_CODE', 'КВР', 'KVR', NULL, 'CODE', 'DESCRIPTION', 'Вид расходов', 5, 3, 1, 1, NULL, 1, NULL, 0,
     0),
    (6, 'KESR', 'KESR_CODE', 'КОСГУ', 'KES', NULL, 'CODE', 'DESCRIPTION',
     'Классификация операций сектора государственного управления', 6, 3, 1, 1, NULL, 1, NULL, 0, 0),
    (7, 'KADMR', 'KADMR_CODE', 'КВСР', 'KADM', NULL, 'CODE', 'DESCRIPTION', 'Главный распорядитель бюджетных средств',
     7, 3, 1, 1, NULL, 1, NULL, 0, 0),
    (8, 'KDF', 'KDF_CODE', 'КДФ', 'KDF', NULL, 'CODE', 'DESCRIPTION', 'Дополнительный функциональный код', 8, 3, 1, 1,
     '000', 0, NULL, 0, 0),
    (9, 'KDE', 'KDE_CODE', 'КДЭ', 'KDE', NULL, 'CODE', 'DESCRIPTION', 'Дополнительный экономический код', 9, 3, 1, 1,
     '000', 0, NULL, 0, 0),
    (10, 'KDR', 'KDR_CODE', 'КДР', 'KDR', NULL, 'CODE', 'DESCRIPTION', 'Дополнительный код расходов', 10, 5, 1, 1,
     '00000', 0, NULL, 0, 0),
    (11, 'PURPOSEFULGRANT', 'PURPOSEFULGRANT_ID', 'Код цели', 'PURPOSEFULGRANT', NULL, 'ID', 'CODE',
     'Код цели (целевые средства)', 11, 20, 1, 2, NULL, 0, 'TPurposefulGrantReference', 0, 0);

-- A budget line of expenses: every coordinate of the catalogue.
INSERT INTO BUDGET_PROFILECOORDINATE (PROFILE_NAME, NAME, FIELD_NAME, CAPTION, REFERENCE, REF_PARAMS, REF_KEYFIELD,
                                      REF_FIELD, DESCRIPTION, "ORDER", LENGTH, ALIGN, TYPE, "DEFAULT", REQUIRED,
                                      REF_CLASSNAME, WIDTH, TYPEFIELD)
    SELECT 'EXPENSE_LINE', NAME, FIELD_NAME, CAPTION, REFERENCE, REF_PARAMS, REF_KEYFIELD, REF_FIELD, DESCRIPTION,
           "ORDER", LENGTH, ALIGN, TYPE, "DEFAULT", REQUIRED, REF_CLASSNAME, WIDTH, TYPEFIELD
    FROM BUDGET_COORDINATE ORDER BY "ORDER";

-- The budget classification code of an expense: its codes, the type of financial provision and the
-- purposeful grant, in the order of the classification. KOSGU and the chief administrator are named
-- KES and KADM in this profile; their fields are those of the catalogue's KESR and KADMR.
INSERT INTO BUDGET_PROFILECOORDINATE (PROFILE_NAME, NAME, FIELD_NAME, CAPTION, REFERENCE, REF_PARAMS, REF_KEYFIELD,
                                      REF_FIELD, DESCRIPTION, "ORDER", LENGTH, ALIGN, TYPE, "DEFAULT", REQUIRED,
                                      REF_CLASSNAME, WIDTH, TYPEFIELD)
    SELECT 'EXPENSE_KBK', CASE NAME WHEN 'KESR' THEN 'KES' WHEN 'KADMR' THEN 'KADM' ELSE NAME END, FIELD_NAME,
           CAPTION, REFERENCE, REF_PARAMS, REF_KEYFIELD, REF_FIELD, DESCRIPTION,
           CASE NAME WHEN 'PURPOSEFULGRANT' THEN 10 ELSE "ORDER" - 2 END, LENGTH, ALIGN, TYPE, "DEFAULT", REQUIRED,
           REF_CLASSNAME, WIDTH, TYPEFIELD
    FROM BUDGET_COORDINATE WHERE NAME NOT IN ('ESTIMATE', 'RECIPIENT') ORDER BY "ORDER";
INSERT INTO BUDGET_PROFILECOORDINATE (PROFILE_NAME, NAME, FIELD_NAME, CAPTION, REFERENCE, REF_PARAMS, REF_KEYFIELD,
                                      REF_FIELD, DESCRIPTION, "ORDER", LENGTH, ALIGN, TYPE, "DEFAULT", REQUIRED,
                                      REF_CLASSNAME, WIDTH, TYPEFIELD) VALUES
    ('EXPENSE_KBK', 'FSR', 'FSR_ID', 'КВФО', 'FINSOURCE', NULL, 'ID', 'CODE', 'Код вида финансового обеспечения', 9,
     20, 1, 2, NULL, 0, NULL, 0, 0);

-- Documents that carry the chief administrator's code under its own field name.
INSERT INTO BUDGET_ALTERPROFILECOORDINATE (PROFILE_NAME, NAME, COORDINATE_NAME, FIELD_NAME, LENGTH) VALUES
    ('EXPENSE_KBK', 'KADM', 'KADM_CODE', 'KADMR_CODE', 3);
