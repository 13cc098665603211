-- ZENTA.CLAUSULA_IN: keyed IN-lists that each session sees alone.
--
-- The rows live in zenta.clausula_in_sessao tagged with the session token that
-- zenta.set_role_zenta_user() hands out (a random uuid, new for every connection). Its row
-- policy shows, accepts and deletes only rows of the current token, and the view
-- zenta.clausula_in hides the token, so "INSERT INTO zenta.clausula_in (CHAVE, NUMERO) ...",
-- "DELETE FROM zenta.clausula_in WHERE CHAVE = ..." and "select numero from zenta.clausula_in
-- where chave = 1" work as on a plain table. A new connection gets a new token and starts empty;
-- rows of ended sessions are invisible and are deleted the next time any session enables the
-- role. Unlogged: the rows do not outlive their sessions, so they need no crash safety.

CREATE UNLOGGED TABLE zenta.clausula_in_sessao (
    sessao   uuid    NOT NULL DEFAULT zenta.sessao_atual(),
    chave    integer NOT NULL,
    numero   numeric,
    data     timestamp(0),
    caracter varchar(4000)
);
CREATE INDEX clausula_in_sessao_chave_ix ON zenta.clausula_in_sessao (sessao, chave);

CREATE VIEW zenta.clausula_in WITH (security_invoker = true) AS
    SELECT c.chave, c.numero, c.data, c.caracter
      FROM zenta.clausula_in_sessao c;

ALTER TABLE zenta.clausula_in_sessao ENABLE ROW LEVEL SECURITY;

CREATE POLICY clausula_in_ler ON zenta.clausula_in_sessao FOR SELECT TO zenta_user
    USING ((SELECT NULLIF(zenta.exige_papel_zenta_user(), false)) IS NOT NULL AND sessao = zenta.sessao_atual());
CREATE POLICY clausula_in_apagar ON zenta.clausula_in_sessao FOR DELETE TO zenta_user
    USING ((SELECT NULLIF(zenta.exige_papel_zenta_user(), false)) IS NOT NULL AND sessao = zenta.sessao_atual());
-- The token is read once per statement (a sub-select): checked row by row, its format test
-- cost as much as the rest of writing a period's 20,000 orders.
CREATE POLICY clausula_in_inserir ON zenta.clausula_in_sessao FOR INSERT TO zenta_user
    WITH CHECK ((SELECT NULLIF(zenta.exige_papel_zenta_user(), false)) IS NOT NULL
                AND sessao = (SELECT zenta.sessao_atual()));

-- Oracle samples a temporary table the first time a statement reads it; PostgreSQL would plan
-- with whatever statistics the table last had (none at first: one row), which sends a month's
-- 60,000 orders into nested loops. A statement that adds or removes many rows therefore
-- refreshes the statistics at once; single-row statements (typed orders) do not pay for it.
CREATE FUNCTION zenta.analisa_clausula_in() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM 1 FROM novas OFFSET 99;
    ELSE
        PERFORM 1 FROM antigas OFFSET 99;
    END IF;
    IF FOUND THEN
        ANALYZE zenta.clausula_in_sessao;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER clausula_in_analisa_insercao AFTER INSERT ON zenta.clausula_in_sessao
    REFERENCING NEW TABLE AS novas
    FOR EACH STATEMENT EXECUTE FUNCTION zenta.analisa_clausula_in();
CREATE TRIGGER clausula_in_analisa_exclusao AFTER DELETE ON zenta.clausula_in_sessao
    REFERENCING OLD TABLE AS antigas
    FOR EACH STATEMENT EXECUTE FUNCTION zenta.analisa_clausula_in();
