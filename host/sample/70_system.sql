-- The system module's data: system parameters, provider parameters, domains, users, their
-- abilities and access modes. Switches are on when "1".

INSERT INTO SYSPARAMS (NAME, VALUE) VALUES
    ('planning.online_mode', '0'),
    ('planning.online.assign_only', '0'),
    ('planning.mub_fin_comparable', '0'),
    ('estimate.partially_edit', '0'),
    ('limdoc.controls.enabled', '1'),
    ('aubuExecProductionEnabled', '0'),
    ('economyOnPurchaseEnabled', '0'),
    ('budget.expassignment.quart', '1'),
    ('budget.finsource.setdefault', '1'),
    ('profile.coordinate.load_caption_from_codetype', '0'),
    ('purposefulgrant.autofill', '1'),
    ('org.require_taxcode', '1'),
    ('org.require_kpp', '1'),
    ('org.permit_empty_taxcode', '0'),
    -- The grid columns of the budget-line provider (named by its provider parameters below).
    ('budgetline.columns',
     '<COLUMNS>'
     || '<COL NAME="Q1_AMT" CAPTION="I квартал" VISIBLE="1"/>'
     || '<COL NAME="Q2_AMT" CAPTION="II квартал" VISIBLE="1"/>'
     || '<COL NAME="Q3_AMT" CAPTION="III квартал" VISIBLE="1"/>'
     || '<COL NAME="Q4_AMT" CAPTION="IV квартал" VISIBLE="1"/>'
     || '<COL NAME="YEAR_AMT" CAPTION="Всего на %TERM%" TERM="1" CALC_FORMULA="Q1_AMT+Q2_AMT+Q3_AMT+Q4_AMT" VISIBLE="1"/>'
     || '</COLUMNS>');

INSERT INTO PROVIDER (NAME, PARAMS) VALUES
    ('BUDGETLINE', 'budgetline.columns');

INSERT INTO DOMEN (ID, PARENT_ID, CAPTION) VALUES
    (1, 0, 'Заречный муниципальный район'),
    (2, 1, 'Финансовое управление'),
    (3, 1, 'Никольское сельское поселение');

INSERT INTO USERS (ID, NAME, ORG_ID, DOMEN_ID) VALUES
    (1, 'Иванова Елена Петровна', 2, 2),
    (2, 'Петров Сергей Николаевич', 5, 3);

INSERT INTO USERABILITY (USER_ID, NAME) VALUES
    (1, 'Online.Access.UnusualMode'),
    (2, 'ExpAssignment.DenyLimitChange');

-- Access modes of references: 1 read, 3 full.
INSERT INTO ACCESSMODE (USER_ID, REF_NAME, ACCESS_MODE) VALUES
    (1, 'ESTIMATE', 3),
    (1, 'KCSR', 3),
    (1, 'KFSR', 1),
    (2, 'ESTIMATE', 1),
    (2, 'KCSR', 1);
