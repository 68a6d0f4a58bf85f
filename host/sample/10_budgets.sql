-- Budgets of the sample: the budget of Заречный municipal district for 2026 and the planning
-- period 2027-2028, and the one-year budget of Никольское rural settlement in that district.

INSERT INTO BUDGLEVEL (ID, CAPTION, CODE, BUDGTYPE, PPO_CODE) VALUES
    (1, 'Федеральный бюджет', '01', 1, '01'),
    (2, 'Бюджет субъекта Российской Федерации', '02', 2, '02'),
    (3, 'Бюджет муниципального района', '05', 3, '05'),
    (4, 'Бюджет сельского поселения', '10', 4, '10');

INSERT INTO BUDGET (ID, FINYEAR, TERRITORY_ID, REPBOOK_ID, BUDGLEVEL_ID, PARENT_ID, ORG_ID, CAPTION, EXECUTOR_ID,
                    CURDATE, MAINACC_ID, COMMIT_DATE, CLOSED_PERIOD, BUDGKIND, MAINBOOK70N_ID, BUDGBOOK70N_ID,
                    PAYORDERACC_ID, RECEIVERBOOK70N_ID, BALANCEOUTBOOK70N_ID, TREASURYBOOK70N_ID, CODE,
                    IS_CONSBUDGET, COLONY_KIND, PERIOD, PLANKIND, SPECIALFUNDSACC_ID, SF_ACCOUNT_ID,
                    INPAYMENTACC_ID, FINYEAR_CAPTION, PPO_ID, DOMEN_ID, ACCESS_MODE) VALUES
    (1, 2026, 1, NULL, 3, NULL, 2, 'Бюджет Заречного муниципального района', 2,
     '2026-01-12', 1, '2025-12-18', '2025-12-31', 1, NULL, NULL,
     1, NULL, NULL, NULL, 1,
     0, 0, 3, 1, NULL, NULL,
     1, '2026 год и плановый период 2027 и 2028 годов', 1, 1, 1),
    (2, 2026, 2, NULL, 4, 1, 5, 'Бюджет Никольского сельского поселения', 5,
     '2026-01-12', 5, '2025-12-24', '2025-12-31', 1, NULL, NULL,
     5, NULL, NULL, NULL, 2,
     0, 0, 1, 1, NULL, NULL,
     5, '2026 год', 2, 3, 1);

INSERT INTO PLANTERMKIND (ID, CAPTION) VALUES
    (1, 'Год'),
    (2, 'Квартал'),
    (3, 'Месяц');

INSERT INTO PLANTERM (ID, BUDGET_ID, TERM_KIND, TERM, TERM_START, CAPTION, TERM_END) VALUES
    (1, 1, 1, 1, '2026-01-01', '2026 год', '2026-12-31'),
    (2, 1, 1, 2, '2027-01-01', '2027 год', '2027-12-31'),
    (3, 1, 1, 3, '2028-01-01', '2028 год', '2028-12-31'),
    (4, 1, 2, 1, '2026-01-01', 'I квартал 2026 года', '2026-03-31'),
    (5, 1, 2, 2, '2026-04-01', 'II квартал 2026 года', '2026-06-30'),
    (6, 1, 2, 3, '2026-07-01', 'III квартал 2026 года', '2026-09-30'),
    (7, 1, 2, 4, '2026-10-01', 'IV квартал 2026 года', '2026-12-31'),
    (8, 2, 1, 1, '2026-01-01', '2026 год', '2026-12-31'),
    (9, 2, 2, 1, '2026-01-01', 'I квартал 2026 года', '2026-03-31'),
    (10, 2, 2, 2, '2026-04-01', 'II квартал 2026 года', '2026-06-30'),
    (11, 2, 2, 3, '2026-07-01', 'III квартал 2026 года', '2026-09-30'),
    (12, 2, 2, 4, '2026-10-01', 'IV квартал 2026 года', '2026-12-31');

INSERT INTO BUDGCARRY (ID, CAPTION, PLANTERMKIND_ID) VALUES
    (1, 'Перенос неиспользованных ассигнований на следующий год', 1),
    (2, 'Перенос неиспользованных ассигнований на следующий квартал', 2);

INSERT INTO LINEGROUP (ID, BUDGET_ID, CODE, CAPTION, DESCRIPTION) VALUES
    (1, 1, 1, 'Расходы бюджета', 'Бюджетные ассигнования на исполнение расходных обязательств района'),
    (2, 1, 2, 'Целевые межбюджетные трансферты',
     'Расходы за счёт субсидий и субвенций из областного бюджета'),
    (3, 2, 1, 'Расходы бюджета', 'Бюджетные ассигнования на исполнение расходных обязательств поселения');
