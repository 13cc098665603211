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
    USING ((SELECT zenta.exige_papel_zenta_user()) AND sessao = zenta.sessao_atual());
CREATE POLICY clausula_in_apagar ON zenta.clausula_in_sessao FOR DELETE TO zenta_user
    USING ((SELECT zenta.exige_papel_zenta_user()) AND sessao = zenta.sessao_atual());
CREATE POLICY clausula_in_inserir ON zenta.clausula_in_sessao FOR INSERT TO zenta_user
    WITH CHECK ((SELECT zenta.exige_papel_zenta_user()) AND sessao = zenta.sessao_atual());
