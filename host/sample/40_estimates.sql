-- Estimates (the blanks of budget lines) and the expense module's smaller catalogues.

INSERT INTO ESTKIND (ID, CAPTION, FINSOURCE_ID) VALUES
    (1, 'Бюджетная смета', NULL),
    (2, 'Бюджетная роспись главного распорядителя', NULL),
    (3, 'Сводная бюджетная роспись', NULL);

-- The financial body's estimate (kind 3) of each budget, the chief administrators' estimates below
-- it, and one recipient's estimate.
INSERT INTO ESTIMATE (ID, BUDGET_ID, ESTKIND_ID, ORG_ID, PARENT_ID, CAPTION, ACCEPT_FLAG, ACTUAL_FLAG, TREASURY_FLAG,
                      ACCESS_MODE, READONLY, DEF_LINEGROUP_CODE, USE_FIN_FLAG, UPPER70N, PERSONAL_ACCOUNT_FLAG,
                      BUDGET_TYPE, BRING_ASS_FLAG, BRING_LIM_FLAG, INTER_BUDG_TRANS_FLAG, DIRECT_APPR_POF_FLAG,
                      FACE_ACC) VALUES
    (1, 1, 3, 2, NULL, 'Сводная бюджетная роспись бюджета Заречного муниципального района', 1, 1, 0, 1, 0, 1, 1, 0,
     0, 0, 1, 1, 0, 0, NULL),
    (2, 1, 2, 1, 1, 'Администрация Заречного муниципального района', 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, 2),
    (3, 1, 2, 3, 1, 'Управление образования администрации Заречного муниципального района', 1, 1, 1, 1, 0, 1, 1, 1,
     1, 0, 1, 1, 0, 0, 3),
    (4, 1, 1, 3, 3, 'Бюджетная смета аппарата Управления образования', 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 3),
    (5, 1, 2, 2, 1, 'Финансовое управление администрации Заречного муниципального района', 1, 1, 1, 1, 0, 1, 1, 1,
     0, 0, 1, 1, 1, 0, NULL),
    (6, 2, 3, 5, NULL, 'Сводная бюджетная роспись бюджета Никольского сельского поселения', 1, 1, 0, 1, 0, 1, 1, 0,
     0, 0, 1, 1, 0, 0, NULL),
    (7, 2, 2, 5, 6, 'Администрация Никольского сельского поселения', 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, NULL);

INSERT INTO CONGROUP (ID, CODE, CAPTION, DESCRIPTION) VALUES
    (1, '01', 'Муниципальные контракты', 'Контракты, заключённые по результатам конкурентных закупок'),
    (2, '02', 'Договоры с единственным поставщиком', 'Договоры на сумму до шестисот тысяч рублей'),
    (3, '03', 'Соглашения о субсидиях', 'Соглашения о предоставлении субсидий из местного бюджета');

INSERT INTO CONTYPE (ID, CAPTION, DESCRIPTION, ISCONTRACT) VALUES
    (1, 'Муниципальный контракт', 'Контракт, заключённый по закону о контрактной системе', 1),
    (2, 'Договор', 'Гражданско-правовой договор', 1),
    (3, 'Соглашение о предоставлении субсидии', 'Соглашение о предоставлении субсидии из бюджета', 0);

INSERT INTO CONTYPERESTRICTION (BUDGET_ID, CONTYPE_ID) VALUES
    (1, 1), (1, 2), (1, 3), (2, 1), (2, 2);

INSERT INTO FINTYPE (ID, CAPTION, DOCUMENTS_FLAG, TREASURY_FLAG, ESTIMATES_FLAG, VISIBLE_FLAG) VALUES
    (1, 'Бюджетные средства', 1, 1, 1, 1),
    (2, 'Средства от приносящей доход деятельности', 1, 0, 1, 1),
    (3, 'Средства во временном распоряжении', 1, 1, 0, 0);

INSERT INTO REPKIND (ID, CAPTION, FINANCE_FLAG, CASH_FLAG, FACT_FLAG, PAYABLES_FLAG, RECEIVABLES_FLAG,
                     CONTRACTOR_FLAG, EXPENSE_FLAG, DESCRIPTION_FLAG) VALUES
    (1, 'Отчёт об исполнении бюджета', 1, 1, 1, 0, 0, 0, 1, 0),
    (2, 'Сведения о дебиторской и кредиторской задолженности', 0, 0, 0, 1, 1, 1, 0, 1);

INSERT INTO SYMBCASH (ID, DESCRIPTION) VALUES
    (40, 'Выдачи на выплаты заработной платы'),
    (50, 'Выдачи на выплаты социального характера'),
    (54, 'Выдачи на командировочные расходы'),
    (61, 'Выдачи на закупку товаров, работ, услуг');

INSERT INTO CONACCSETUP (BUDGET_ID, KES_CODE, ACCOUNT_ID) VALUES
    (1, '221', 1),
    (1, '223', 1),
    (1, '225', 1);

INSERT INTO PLACEORDERMETHOD (ID, CAPTION) VALUES
    (1, 'Электронный аукцион'),
    (2, 'Открытый конкурс в электронной форме'),
    (3, 'Запрос котировок в электронной форме'),
    (4, 'Закупка у единственного поставщика (подрядчика, исполнителя)');

INSERT INTO PRIMARYDOCTYPE (ID, CAPTION, DESCRIPTION) VALUES
    (1, 'Муниципальный контракт', 'Контракт на поставку товаров, выполнение работ, оказание услуг'),
    (2, 'Счёт', 'Счёт на оплату'),
    (3, 'Акт выполненных работ', 'Акт о приёмке выполненных работ'),
    (4, 'Товарная накладная', 'Товарная накладная по форме ТОРГ-12');

INSERT INTO INDICATORGROUP (ID, CAPTION) VALUES
    (1, 'Показатели муниципального задания'),
    (2, 'Показатели результативности муниципальной программы');

INSERT INTO INDICATOR (ID, BUDGET_ID, CAPTION, INDICATORGROUP_ID) VALUES
    (1, 1, 'Число обучающихся по программам начального общего образования, человек', 1),
    (2, 1, 'Доля обучающихся начальных классов, получающих бесплатное горячее питание, процентов', 2),
    (3, 1, 'Протяжённость отремонтированных автомобильных дорог местного значения, километров', 2),
    (4, 2, 'Количество установленных светильников уличного освещения, штук', 2);

INSERT INTO FHDPLANSTRUCT (ID, BUDGET_ID, ORG_ID, FTYPE, STRUCT_NAME) VALUES
    (1, 1, 4, 1, 'План финансово-хозяйственной деятельности: субсидия на выполнение муниципального задания'),
    (2, 1, 4, 2, 'План финансово-хозяйственной деятельности: субсидии на иные цели');

INSERT INTO TARIFFONSERVICE (ID, BUDGET_ID, ORG_ID, MANAGER_ID, STATESERVICE_ID, STATESERVICE_CODE, TARIFF, KESR_CODE,
                             INDUSTRYCODE_ID, FSR_ID, GRANTINVESTMENT_ID, STATESERVICE_NAME, AVAILABLE) VALUES
    (1, 1, 4, 3, 1, '801012О.99.0.БА81АЭ92001', '98500.00', '241', 3, NULL, 2,
     'Реализация основных общеобразовательных программ начального общего образования', 1);

INSERT INTO DOCTYPECODE (ID, CODE, CAPTION) VALUES
    (1, '01', 'Счёт'),
    (2, '02', 'Счёт-фактура'),
    (3, '03', 'Универсальный передаточный документ');
