namespace hexfall::test {}
