-- What the budget-line checks of the sample server answer from: the limits of budget commitments
-- (KIND 'LIM') and the budget assignments (KIND 'ASS') brought to budget-line keys, and whether each
-- budget has been voted. A key column left NULL covers every value of that part of the key.

CREATE TABLE BUDGETLINE_BROUGHT (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    BUDGET_ID INTEGER NOT NULL REFERENCES BUDGET (ID), KIND TEXT NOT NULL CHECK (KIND IN ('LIM', 'ASS')),
    ESTIMATE_ID INTEGER NOT NULL REFERENCES ESTIMATE (ID), RECIPIENT_ID INTEGER, KFSR_CODE TEXT, KCSR_CODE TEXT,
    KVR_CODE TEXT, KESR_CODE TEXT, KADMR_CODE TEXT, KDF_CODE TEXT, KDE_CODE TEXT, KDR_CODE TEXT, FSR_ID INTEGER,
    PURPOSEFULGRANT_ID INTEGER, AMOUNT TEXT
);

CREATE TABLE BUDGET_VOTE (
    BUDGET_ID INTEGER PRIMARY KEY REFERENCES BUDGET (ID), VOTED INTEGER NOT NULL
);

INSERT INTO BUDGETLINE_BROUGHT (BUDGET_ID, KIND, ESTIMATE_ID, KFSR_CODE, KCSR_CODE, KVR_CODE, KESR_CODE, KADMR_CODE,
                                AMOUNT) VALUES
    -- Администрация: the salaries of the head of the district, limits and assignments.
    (1, 'LIM', 2, '0102', '9910000110', '121', '211', '901', '2448000.00'),
    (1, 'ASS', 2, '0102', '9910000110', '121', '211', '901', '2448000.00'),
    -- Администрация: the assignments of the whole central apparatus (any KVR and KOSGU), no limits yet.
    (1, 'ASS', 2, '0104', '9910000190', NULL, NULL, '901', '17920000.00'),
    -- Управление образования: the schools' subsidy, limits and assignments.
    (1, 'LIM', 3, '0702', '0140100590', '611', '241', '903', '113800000.00'),
    (1, 'ASS', 3, '0702', '0140100590', '611', '241', '903', '113800000.00'),
    -- Финансовое управление: limits of its salaries before the assignments.
    (1, 'LIM', 5, '0106', '9910000190', '121', '211', '902', '9240000.00'),
    -- Никольское сельское поселение: the assignments of its head's salary.
    (2, 'ASS', 7, '0102', '9910000110', '121', '211', '950', '940000.00');

INSERT INTO BUDGET_VOTE (BUDGET_ID, VOTED) VALUES
    (1, 1),
    (2, 0);
