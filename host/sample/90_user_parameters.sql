-- Parameters that each user keeps for themselves (the setting profiles of the budget-line editors,
-- "<editor class>.profiles"): the SYSPARAMS provider gives a user the parameters of every user
-- (USER_ID 0 below) and their own.

CREATE TABLE USER_SYSPARAMS (
    ID INTEGER PRIMARY KEY, VERSION INTEGER NOT NULL DEFAULT 1,
    USER_ID INTEGER NOT NULL REFERENCES USERS (ID),
    NAME TEXT NOT NULL, VALUE TEXT,
    UNIQUE (USER_ID, NAME)
);

CREATE VIEW SYSPARAMS_OF_USERS AS
    SELECT ID, VERSION, 0 AS USER_ID, NAME, VALUE FROM SYSPARAMS
    UNION ALL
    SELECT -ID, VERSION, USER_ID, NAME, VALUE FROM USER_SYSPARAMS;

-- Each user's profiles of the expense budget editor.
INSERT INTO USER_SYSPARAMS (USER_ID, NAME, VALUE) VALUES
    (1, 'TExpBudgetEditorForm.profiles',
     '<PROFILES><PROFILE>Минусы красным<![CDATA[NegativeAmtColor=255,GroupMode=False]]></PROFILE></PROFILES>'),
    (2, 'TExpBudgetEditorForm.profiles',
     '<PROFILES><PROFILE>Поселение<![CDATA[NegativeAmtColor=32768,GroupMode=False]]></PROFILE></PROFILES>');
