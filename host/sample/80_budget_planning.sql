-- What the budget-line editors of the sample ask about budgets and plans: the contract-group code
-- mask, the period of the yearly limits, and the grid columns of the budget-assignment lines.

INSERT INTO SYSPARAMS (NAME, VALUE) VALUES
    ('contract.congroup.code_mask', '2'),
    ('budget.year_lim_period', '1'),
    -- The grid columns of the budget-assignment lines: fixed columns below the root, per-term
    -- templates at any depth.
    ('expassignment.columns',
     '<COLUMNS>'
     || '<COL NAME="LINE_NOTE" CAPTION="Примечание"/>'
     || '<ACCCOL NAME="CASH_AMT" CAPTION="Кассовый расход за %TERM%" TERM="1" VISIBLE="1"/>'
     || '<ACCCOL NAME="LIMIT_AMT" CAPTION="Доведено лимитов" HAS_MEMORDER_DOCS="0" VISIBLE="1"/>'
     || '<BUDGRESTCOL NAME="REST_AMT" CAPTION="Остаток ассигнований" CALC_FORMULA="ASSIGN_AMT-CASH_AMT" VISIBLE="1"/>'
     || '<COL NAME="YEAR3_AMT" CAPTION="Ассигнования на %TERM%" TERM="3" BUDGET_PERIOD="3" VISIBLE="1"/>'
     || '<TERMS>'
     || '<BUDGTERMCOL NAME="ASSIGN_AMT" CAPTION="Ассигнования" TERM_KIND="1" VISIBLE="1"/>'
     || '<BUDGTERMCOL NAME="Q_DISTRIB_AMT" CAPTION="Распределено по кварталам" TERM_KIND="2" HAS_MEMORDER_DOCS="1"/>'
     || '<WOSPENDINGCOL NAME="WO_SPENDING_AMT" CAPTION="Без учёта расходов" TERM_KIND="1"/>'
     || '<TERMCOL NAME="PLAN_AMT" CAPTION="План" TERM_KIND="2" VISIBLE="1"/>'
     || '<ACCTERMCOL NAME="ACC_AMT" CAPTION="Исполнено" TERM_KIND="2"/>'
     || '</TERMS>'
     || '</COLUMNS>');

INSERT INTO PROVIDER (NAME, PARAMS) VALUES
    ('EXPASSIGNMENT', 'expassignment.columns');
