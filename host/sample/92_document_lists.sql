-- The document lists of the sample: the notices of changes of the budget list, one row per
-- document whose amounts the budget lines do not hold yet.
CREATE VIEW EXPNOTICELIST_VIEW AS
    SELECT ID, VERSION, DOC_CAPTION, BUDGET_ID, ESTIMATE_ID,
           (SELECT CAPTION FROM ESTIMATE WHERE ESTIMATE.ID = BUDGETLINE_DOCAMOUNT.ESTIMATE_ID) AS ESTIMATE_CAPTION,
           KFSR_CODE, KVR_CODE, Q1_AMT, Q2_AMT, Q3_AMT, Q4_AMT
    FROM BUDGETLINE_DOCAMOUNT;
