-- The organisation module's further catalogues: organisation statuses and types, additional KPP
-- codes, responsible persons, local organisations and their accounts, credentials, the report
-- sources, and what the server answers the module's questions from (the organisations' codes in
-- a budget, the financing types of grant-investment types, the bank-name rules of documents).
-- Also more accounts of the sample's organisations: a second, closed personal account of the school
-- and a closed settlement account of the road company.

CREATE TABLE CASHBUDGSETUP (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    BUDGET_ID INTEGER REFERENCES BUDGET (ID), SITE_ID INTEGER, ORG_ID INTEGER REFERENCES ORG (ID),
    ORGACC_ID INTEGER REFERENCES ORGACCOUNT (ID), ESTIMATE_ID INTEGER, RECEIVER_ID INTEGER,
    COUNTERAGENT_ID INTEGER
);

CREATE TABLE OPERKIND (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    CODE TEXT NOT NULL, DESCRIPTION TEXT
);

CREATE TABLE ORGSTATUS (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    CODE TEXT NOT NULL, CAPTION TEXT
);

CREATE TABLE RESPPERSON (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    ORG_ID INTEGER NOT NULL REFERENCES ORG (ID), APPOINTMENT_ID INTEGER REFERENCES APPOINTMENT (ID),
    FIO TEXT NOT NULL, PHONE TEXT, ACTUAL_FLAG INTEGER, APPOINTMENT_NAME TEXT, ACCESS_MODE INTEGER, NOTE TEXT
);

CREATE TABLE UNIREPSRC (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    CAPTION TEXT NOT NULL, DATACLASS_ID INTEGER, REPFORM_NAME TEXT
);

CREATE TABLE ORGKPP (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    ORG_ID INTEGER NOT NULL REFERENCES ORG (ID), KPP TEXT NOT NULL
);

CREATE TABLE BUDGETORGACCOUNTTYPE (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    CAPTION TEXT NOT NULL
);

-- FTYPE: the financing type the server gives for the type (REFERENCE get_ftype_from_fsr); the
-- store does not fetch it.
CREATE TABLE GRANTINVESTMENTTYPE (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    CAPTION TEXT NOT NULL, FSR TEXT, FTYPE INTEGER
);

CREATE TABLE ORGROLESGIS (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    ROLEGISGMP_ID INTEGER, ROLEGISGMP_CODE TEXT, ORG_ID INTEGER REFERENCES ORG (ID)
);

CREATE TABLE LOCALORG (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    OPEN_DATE TEXT, CLOSE_DATE TEXT, TAXCODE TEXT, KPP TEXT, CAPTION TEXT NOT NULL, DESCRIPTION TEXT,
    PERSONAGE INTEGER, LAW_ADDRESS TEXT, POSTAL_ADDRESS TEXT, PHONE TEXT, WEBSITE TEXT, EMAIL TEXT,
    PROP_FORM TEXT, OKPO TEXT, OKONH TEXT, OKOPF TEXT, COUNTRY_ID INTEGER,
    ORGSTATUS_ID INTEGER REFERENCES ORGSTATUS (ID), TERRITORY_ID INTEGER
);

-- The local organisations with the caption of their status, as the provider shows them.
CREATE VIEW LOCALORG_VIEW AS
    SELECT l.*, s.CAPTION AS ORGSTATUS_CAPTION FROM LOCALORG l LEFT JOIN ORGSTATUS s ON s.ID = l.ORGSTATUS_ID;

CREATE TABLE LOCALORGACCOUNT (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    ACCOUNT_NUMBER TEXT NOT NULL, LOCALORG_ID INTEGER NOT NULL REFERENCES LOCALORG (ID), OPEN_DATE TEXT,
    CLOSE_DATE TEXT, BANK_ID INTEGER REFERENCES BANK (ID), FILIAL_ID INTEGER REFERENCES FILIAL (ID)
);

-- The accounts of local organisations with the organisation's description and name.
CREATE VIEW LOCALORGACCOUNT_VIEW AS
    SELECT a.*, l.DESCRIPTION AS ORG_DESCRIPTION, l.CAPTION AS NAME
    FROM LOCALORGACCOUNT a JOIN LOCALORG l ON l.ID = a.LOCALORG_ID;

CREATE TABLE ORGTYPE (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    CODE TEXT NOT NULL, CAPTION TEXT
);

CREATE TABLE CREDENTIALS_KIND (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    CODE TEXT NOT NULL, CAPTION TEXT
);

CREATE TABLE CREDENTIALS (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    CODE TEXT NOT NULL, CAPTION TEXT, CREDENTIALS_KIND_ID INTEGER REFERENCES CREDENTIALS_KIND (ID)
);

-- The code of an organisation in a budget (ORG get_org_code).
CREATE TABLE ORG_BUDGET_CODE (
    BUDGET_ID INTEGER NOT NULL REFERENCES BUDGET (ID), ORG_ID INTEGER NOT NULL REFERENCES ORG (ID),
    ORG_CODE TEXT NOT NULL,
    PRIMARY KEY (BUDGET_ID, ORG_ID)
);

-- The bank-name rule of a document class (ORGACCOUNT get_bankname_rule): 0 the bank's description
-- alone, 1 the description with the kind and name of its place. A row with a payment-document code
-- holds for that code only, a row with an account type for accounts of that type only; the most
-- particular row that holds wins. No row: the server gives no rule.
CREATE TABLE BANKNAME_RULE (
    ID INTEGER PRIMARY KEY,
    DOCCLASS_ID INTEGER NOT NULL, PAYDOC_CODE TEXT, ORGACCTYPE_ID INTEGER, BANKNAME_RULE INTEGER NOT NULL
);

INSERT INTO ORGSTATUS (ID, CODE, CAPTION) VALUES
    (1, '1', 'Действующая'),
    (2, '2', 'В стадии ликвидации'),
    (3, '3', 'Ликвидирована');

INSERT INTO ORGTYPE (ID, CODE, CAPTION) VALUES
    (1, '01', 'Орган государственной власти (государственный орган)'),
    (2, '03', 'Бюджетное учреждение'),
    (3, '10', 'Иное юридическое лицо');

UPDATE ORG SET ORGTYPE_ID = 1 WHERE ID IN (1, 2, 3, 5, 6);
UPDATE ORG SET ORGTYPE_ID = 2 WHERE ID = 4;
UPDATE ORG SET ORGTYPE_ID = 3, PERSONAGE = 1 WHERE ID = 7;

-- The school's personal account is kept with the treasury for the financial body (its executor and
-- the executor's account), whose filial is that of the budget's treasury account.
UPDATE ORGACCOUNT SET EXECUTER_ID = 2, EXECUTERACC_ID = 1, CREDENTIALS_ID = 2 WHERE ID = 4;

INSERT INTO ORGACCOUNT (ID, ORG_ID, BUDGET_FLAG, BANK_ID, KEEPER_ID, ASSETKIND_ID, CURRENCY_NAME, ACCOUNT_NUMBER,
                        OPEN_DATE, CLOSE_DATE, DESCRIPTION, ORGACCTYPE_ID, DISTRIBUTIVE_FLAG, EXECUTER_ID,
                        EXECUTERACC_ID, FILIAL_ID, HAS_PERMISSION, CASH_FLAG, OTHER_RECEIVER_FLAG, ACCESS_MODE,
                        PPO_ID, CREDENTIALS_CODE) VALUES
    (7, 4, 0, NULL, 6, 1, 'RUB', '21533001030', '2019-01-01', '2025-12-31',
     'Отдельный лицевой счёт бюджетного учреждения (закрыт)', 5, 1, 2, 1, 1, 1, 1, 0, 1, 1, '00903'),
    (8, 7, 0, 2, NULL, 1, 'RUB', '40702810900000000567', '2012-04-20', '2024-06-30',
     'Расчётный счёт (закрыт)', 2, 0, NULL, NULL, NULL, 0, 0, 1, 1, NULL, NULL);

INSERT INTO ORGKPP (ID, ORG_ID, KPP) VALUES
    (1, 4, '561202001'),
    (2, 4, '561245001'),
    (3, 7, '561345001');

INSERT INTO RESPPERSON (ID, ORG_ID, APPOINTMENT_ID, FIO, PHONE, ACTUAL_FLAG, APPOINTMENT_NAME, ACCESS_MODE, NOTE)
VALUES
    (1, 1, 1, 'Корнилов Андрей Петрович', '(35342) 2-10-01', 1, 'Глава района', 1, NULL),
    (2, 4, 4, 'Белова Наталья Сергеевна', '(35342) 2-44-12', 1, 'Директор', 1, NULL),
    (3, 4, 5, 'Зуева Марина Игоревна', '(35342) 2-44-15', 1, 'Главный бухгалтер', 1, NULL),
    (4, 4, 5, 'Громова Ирина Павловна', '(35342) 2-44-15', 0, 'Главный бухгалтер', 1,
     'Уволена 31.08.2025');

INSERT INTO UNIREPSRC (ID, CAPTION, DATACLASS_ID, REPFORM_NAME) VALUES
    (1, 'Бюджетные росписи', 160, 'rep_budgetlist'),
    (2, 'Платёжные поручения', 195, 'rep_payorders');

INSERT INTO BUDGETORGACCOUNTTYPE (ID, CAPTION) VALUES
    (1, 'Счёт для учёта операций'),
    (2, 'Счёт для кассовых операций');

INSERT INTO GRANTINVESTMENTTYPE (ID, CAPTION, FSR, FTYPE) VALUES
    (1, 'Субсидия на выполнение муниципального задания', 'Субсидия на задание', 4),
    (2, 'Субсидия на иные цели', 'Субсидия на иные цели', 5),
    (3, 'Бюджетные инвестиции', 'Бюджетные инвестиции', 6);

INSERT INTO ORGROLESGIS (ID, ROLEGISGMP_ID, ROLEGISGMP_CODE, ORG_ID) VALUES
    (1, 1, 'АН', 2),
    (2, 2, 'ГАН', 1);

INSERT INTO LOCALORG (ID, OPEN_DATE, CLOSE_DATE, TAXCODE, KPP, CAPTION, DESCRIPTION, PERSONAGE, LAW_ADDRESS,
                      POSTAL_ADDRESS, PHONE, WEBSITE, EMAIL, PROP_FORM, OKPO, OKONH, OKOPF, COUNTRY_ID,
                      ORGSTATUS_ID, TERRITORY_ID) VALUES
    (1, '2015-02-01', NULL, '5613005210', '561301001', 'ООО «Школьное питание»',
     'Общество с ограниченной ответственностью «Школьное питание»', 1,
     '461200, Энская область, г. Заречный, ул. Заводская, д. 4', NULL, '(35342) 2-71-00', NULL, NULL, 'Частная',
     '71234116', '56.29', '12300', 643, 1, 1),
    (2, '2018-07-10', NULL, '561300123456', NULL, 'ИП Соколов Игорь Васильевич',
     'Индивидуальный предприниматель Соколов Игорь Васильевич', 2,
     '461200, Энская область, г. Заречный, ул. Садовая, д. 11', NULL, NULL, NULL, NULL, 'Частная', NULL,
     '43.21', '50102', 643, 1, 1),
    (3, '2010-03-15', '2023-12-29', '5613001111', '561301001', 'ООО «Заречстрой»',
     'Общество с ограниченной ответственностью «Заречстрой»', 1, NULL, NULL, NULL, NULL, NULL, 'Частная', NULL,
     NULL, '12300', 643, 3, 1);

INSERT INTO LOCALORGACCOUNT (ID, ACCOUNT_NUMBER, LOCALORG_ID, OPEN_DATE, CLOSE_DATE, BANK_ID, FILIAL_ID) VALUES
    (1, '40702810100000000111', 1, '2015-02-10', NULL, 2, NULL),
    (2, '40802810300000000222', 2, '2018-07-12', NULL, 2, NULL),
    (3, '40802810600000000333', 2, '2018-07-12', '2022-01-31', 2, NULL),
    (4, '40702810800000000444', 3, '2010-03-20', '2023-12-29', 2, NULL);

INSERT INTO CREDENTIALS_KIND (ID, CODE, CAPTION) VALUES
    (1, '01', 'Полномочия получателя бюджетных средств'),
    (2, '02', 'Полномочия по начислению платежей');

INSERT INTO CREDENTIALS (ID, CODE, CAPTION, CREDENTIALS_KIND_ID) VALUES
    (1, '001', 'Исполнение полномочий получателя бюджетных средств', 1),
    (2, '002', 'Администрирование доходов бюджета', 2);

INSERT INTO OPERKIND (ID, CODE, DESCRIPTION) VALUES
    (1, '01', 'Перечисление средств получателям'),
    (2, '02', 'Возврат средств в бюджет');

INSERT INTO CASHBUDGSETUP (ID, BUDGET_ID, SITE_ID, ORG_ID, ORGACC_ID, ESTIMATE_ID, RECEIVER_ID, COUNTERAGENT_ID)
VALUES
    (1, 1, NULL, 2, 1, NULL, NULL, NULL);

INSERT INTO ORG_BUDGET_CODE (BUDGET_ID, ORG_ID, ORG_CODE) VALUES
    (1, 1, '00901'),
    (1, 2, '00902'),
    (1, 3, '00903'),
    (1, 4, '03401'),
    (1, 6, '5300'),
    (2, 5, '00950');

INSERT INTO BANKNAME_RULE (ID, DOCCLASS_ID, PAYDOC_CODE, ORGACCTYPE_ID, BANKNAME_RULE) VALUES
    (1, 195, NULL, NULL, 1),
    (2, 195, '01', NULL, 0),
    (3, 197, NULL, 2, 0);

-- The cash-plan period of the expense module: quarters (2) in the district's budget, months (1)
-- elsewhere.
INSERT INTO SYSPARAMS (NAME, VALUE) VALUES
    ('cashplan.expense.period', '1'),
    ('cashplan.expense.period.budget',
     '<BUDGETS><LINE BUDGET_ID="1" PERIOD="2"/><LINE BUDGET_ID="2" PERIOD="1"/></BUDGETS>');
