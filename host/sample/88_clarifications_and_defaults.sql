-- Clarification notices of autonomous and budget institutions, and the budgets' default codes.
--
-- A clarification notice says of an operation its analytic kind (of what side of the budget it
-- is) and its direction (a payment, a receipt, a return ...). The server offers every analytic
-- kind and the directions the document may take (an operation certificate only those marked
-- FOR_CERTIFICATE); the defaults are the KES code's ANAL_KIND and DIRECTION.

CREATE TABLE CR_ANALKIND (
    NUM INTEGER PRIMARY KEY, NAME TEXT NOT NULL
);

CREATE TABLE CR_DIRECTION (
    NUM INTEGER PRIMARY KEY, NAME TEXT NOT NULL, FOR_CERTIFICATE INTEGER NOT NULL DEFAULT 0
);

INSERT INTO CR_ANALKIND (NUM, NAME) VALUES
    (1, 'Доходы'),
    (2, 'Расходы'),
    (3, 'Источники финансирования дефицита');

INSERT INTO CR_DIRECTION (NUM, NAME, FOR_CERTIFICATE) VALUES
    (1, 'Выплаты', 1),
    (2, 'Поступления', 1),
    (3, 'Восстановление выплат', 0),
    (4, 'Возврат поступлений', 0),
    (5, 'Отражение остатков', 1);

-- The KES codes of the sample are expenses (analytic kind 2) paid out (direction 1); beside them a
-- code of income (received) and one of the sources of financing (disposals).
UPDATE KES SET ANAL_KIND = 2, DIRECTION = 1;
INSERT INTO KES (BUDGET_ID, CODE, PARENT_CODE, DESCRIPTION, CAPTION, ANAL_KIND, DIRECTION)
    SELECT b.ID, k.CODE, NULL, k.DESCRIPTION, k.DESCRIPTION, k.ANAL_KIND, k.DIRECTION
    FROM BUDGET b CROSS JOIN (
        SELECT '000' AS CODE, 'Без КОСГУ' AS DESCRIPTION, 2 AS ANAL_KIND, 1 AS DIRECTION
        UNION ALL SELECT '130', 'Доходы от оказания платных услуг (работ), компенсаций затрат', 1, 2
        UNION ALL SELECT '610', 'Выбытие денежных средств и их эквивалентов', 3, 2
    ) k
    ORDER BY b.ID, k.CODE;

-- Default codes: the codes of all zeros of each code type's mask. The KVR default of each budget;
-- the codes "without industry code" and "without grant code" in the length of their left-aligned
-- masks, the latter of no organisation (0) and of kind 3.
INSERT INTO KVR (BUDGET_ID, CODE, PARENT_CODE, DESCRIPTION, CAPTION)
    SELECT ID, '000', NULL, 'Без вида расходов', 'Без вида расходов' FROM BUDGET ORDER BY ID;
UPDATE INDUSTRYCODE SET CODE = '00000000000000000' WHERE CODE = '000';
UPDATE GRANTINVESTMENT SET CODE = '00000000000000000000', ORG_ID = 0, FTYPE = 3 WHERE CODE = '000';

-- The administration's estimate is financed from the budget's own funds.
UPDATE ESTIMATE SET FINSOURCE_ID = 1 WHERE ID = 2;

-- The budgets' accounts: type 1 marks the accounts of autonomous institutions, type 2 the budget's
-- own; the budget institution's personal account is kept as one of an autonomous institution.
UPDATE BUDGETORGACCOUNTTYPE SET CAPTION = 'Счёт автономного учреждения' WHERE ID = 1;
UPDATE BUDGETORGACCOUNTTYPE SET CAPTION = 'Счёт бюджета' WHERE ID = 2;
UPDATE BUDGETORGACCOUNT SET BUDGETORGACCOUNTTYPE_ID = 2;
INSERT INTO BUDGETORGACCOUNT (BUDGET_ID, BUDGETORGACCOUNTTYPE_ID, ORGACCOUNT_ID, UNCLASSIFIED_ID) VALUES
    (1, 1, 4, NULL);
