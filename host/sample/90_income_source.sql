-- The income module's catalogues, and the line profiles of incomes and of sources of financing.

CREATE TABLE INCSPLITPERIOD (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    BUDGET_ID INTEGER, CAPTION TEXT, START_DATE TEXT
);

CREATE TABLE INCSPLITPATTERN (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    BUDGET_ID INTEGER, CAPTION TEXT, INCSPLITPERIOD_ID INTEGER, DESCRIPTION TEXT
);

CREATE TABLE DEBACCSETUP (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    BUDGET_ID INTEGER, KES_CODE TEXT, ACCOUNT_ID INTEGER
);

-- Periods of splitting incomes between the budgets of the levels, from their first day.
INSERT INTO INCSPLITPERIOD (ID, BUDGET_ID, CAPTION, START_DATE) VALUES
    (1, 1, 'Нормативы 2026 года', '2026-01-01'),
    (2, 1, 'Нормативы с 1 июля 2026 года', '2026-07-01'),
    (3, 2, 'Нормативы 2026 года', '2026-01-01');

-- The split patterns of every budget.
INSERT INTO INCSPLITPATTERN (ID, BUDGET_ID, CAPTION, INCSPLITPERIOD_ID, DESCRIPTION) VALUES
    (1, 1, 'НДФЛ: 15% району', 1, 'Налог на доходы физических лиц: 15% бюджету района, остальное бюджету субъекта'),
    (2, 1, 'НДФЛ: 17% району', 2, 'Налог на доходы физических лиц с 1 июля: 17% бюджету района'),
    (3, 1, 'Безвозмездные поступления: 100%', 1, NULL),
    (4, 2, 'НДФЛ: 2% поселению', 3, 'Налог на доходы физических лиц: 2% бюджету поселения');

-- The accounts that take debits of a KES code.
INSERT INTO DEBACCSETUP (ID, BUDGET_ID, KES_CODE, ACCOUNT_ID) VALUES
    (1, 1, '211', 1),
    (2, 1, '610', 1),
    (3, 2, '211', 1);

INSERT INTO BUDGET_PROFILE (ID, NAME, DESCRIPTION, CLIENT_OBJECT_NAME) VALUES
    (3, 'INCOME_LINE', 'Бюджетная строка доходов', 'IncBudgetLineCoords'),
    (4, 'SOURCE_LINE', 'Бюджетная строка источников финансирования', 'SrcBudgetLineCoords');

-- An income line: the income code, its additional code and the type of funds; a source line: the
-- source code, its additional code and the type of funds.
INSERT INTO BUDGET_PROFILECOORDINATE (PROFILE_NAME, NAME, FIELD_NAME, CAPTION, REFERENCE, REF_PARAMS, REF_KEYFIELD,
                                      REF_FIELD, DESCRIPTION, "ORDER", LENGTH, ALIGN, TYPE, "DEFAULT", REQUIRED,
                                      REF_CLASSNAME, WIDTH, TYPEFIELD) VALUES
    ('INCOME_LINE', 'KD', 'KD_CODE', 'КД', 'KD', NULL, 'CODE', 'DESCRIPTION', 'Код дохода', 1, 20, 1, 1, NULL, 1,
     NULL, 0, 0),
    ('INCOME_LINE', 'KDD', 'KDD_CODE', 'КДД', 'KDD', NULL, 'CODE', 'DESCRIPTION', 'Дополнительный код доходов', 2, 3,
     1, 1, '000', 0, NULL, 0, 0),
    ('INCOME_LINE', 'KDT', 'KDT_CODE', 'ТС', 'KDT', NULL, 'CODE', 'DESCRIPTION', 'Тип средств', 3, 6, 1, 1, NULL, 1,
     NULL, 0, 0),
    ('SOURCE_LINE', 'KI', 'KI_CODE', 'КИФ', 'KI', NULL, 'CODE', 'DESCRIPTION',
     'Код источника финансирования дефицита', 1, 20, 1, 1, NULL, 1, NULL, 0, 0),
    ('SOURCE_LINE', 'KDI', 'KDI_CODE', 'КДИ', 'KDI', NULL, 'CODE', 'DESCRIPTION', 'Дополнительный код источников', 2,
     3, 1, 1, '000', 0, NULL, 0, 0),
    ('SOURCE_LINE', 'KDT', 'KDT_CODE', 'ТС', 'KDT', NULL, 'CODE', 'DESCRIPTION', 'Тип средств', 3, 6, 1, 1, NULL, 1,
     NULL, 0, 0);
