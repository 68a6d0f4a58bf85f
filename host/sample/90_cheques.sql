-- Cash cheques of the school (organisation 4): the identity document of its chief accountant, who
-- receives the cash as the trusted person, and the school's debit card.
INSERT INTO RESPPERSONDOCS (ID, RESPPERSON_ID, NAME, SERIAL, DOCNUMBER, GIVEN_ORG, GIVEN_DATE) VALUES
    (2, 3, 'Паспорт гражданина Российской Федерации', '5310', '118274', 'Отделом УФМС России по Энской области в г. Заречный', '2012-09-14');
INSERT INTO DEBITCARD (ID, ORG_ID, CARD_NUMBER, CAPTION) VALUES (2, 4, '220070******5678', 'Карта школы');
