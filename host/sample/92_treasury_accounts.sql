-- Treasury accounts kept with the Federal Treasury (the OFK, organisation 6) for the education
-- department (organisation 3): the financial body (organisation 2) executes them on the budget's
-- treasury account (account 1); the treasury's special-funds account (account 40) holds the funds
-- of the budget institution's own income. Account types: 3 a personal account of a budget-funds
-- recipient, 5 a personal account of a budget institution.
INSERT INTO ORGACCOUNT (ID, ORG_ID, BUDGET_FLAG, BANK_ID, KEEPER_ID, ASSETKIND_ID, CURRENCY_NAME, ACCOUNT_NUMBER,
                        OPEN_DATE, CLOSE_DATE, DESCRIPTION, ORGACCTYPE_ID, DISTRIBUTIVE_FLAG, FILIAL_ID,
                        HAS_PERMISSION, CASH_FLAG, ACCESS_MODE, EXECUTER_ID, EXECUTERACC_ID, SPECIALFUNDSACC_ID) VALUES
    (40, 6, 0, 1, NULL, 1, 'RUB', '03222643530000005300', '2021-01-01', NULL,
     'Казначейский счёт для учёта средств, поступающих во временное распоряжение', 2, 0, 1, 1, 0, 1, NULL, NULL,
     NULL),
    (41, 3, 1, NULL, 6, 1, 'RUB', '03533001021', '2021-01-01', NULL,
     'Лицевой счёт получателя бюджетных средств (казначейское исполнение)', 3, 0, 1, 1, 0, 1, 2, 1, NULL),
    (42, 3, 0, NULL, 6, 1, 'RUB', '20533001041', '2021-01-01', NULL,
     'Лицевой счёт бюджетного учреждения (казначейское исполнение)', 5, 0, 1, 1, 0, 1, 2, 1, 40);
