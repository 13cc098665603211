-- Rights: zenta_user may read everything the module uses; the row policy of each table lets
-- a statement through only in a session enabled with the role password (040_role.sql).
-- The policy test has no row reference, so the planner runs it once per statement
-- (a One-Time Filter), not once per row.

DO $$
DECLARE
    t record;
BEGIN
    FOR t IN
        SELECT n.nspname, c.relname
          FROM pg_class c
          JOIN pg_namespace n ON n.oid = c.relnamespace
         WHERE c.relkind = 'r'
           AND n.nspname IN ('zenta', 'zenta_fis', 'zenta_pcp', 'zenta_pec', 'zenta_ven', 'zenta_mat')
           AND NOT (n.nspname = 'zenta' AND c.relname = 'clausula_in_sessao')
    LOOP
        EXECUTE format('ALTER TABLE %I.%I ENABLE ROW LEVEL SECURITY', t.nspname, t.relname);
        EXECUTE format('CREATE POLICY papel_zenta_user ON %I.%I FOR SELECT TO zenta_user '
                       'USING ((SELECT zenta.exige_papel_zenta_user()))', t.nspname, t.relname);
    END LOOP;
END $$;

GRANT USAGE ON SCHEMA zenta, zenta_fis, zenta_pcp, zenta_pec, zenta_ven, zenta_mat,
                      pkg_zenta, pkg_parametros TO zenta_user;
GRANT SELECT ON ALL TABLES IN SCHEMA zenta, zenta_fis, zenta_pcp, zenta_pec, zenta_ven,
                                     zenta_mat TO zenta_user;
GRANT INSERT, DELETE ON zenta.clausula_in, zenta.clausula_in_sessao TO zenta_user;

REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA zenta, pkg_zenta, pkg_parametros FROM PUBLIC;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA zenta, pkg_zenta, pkg_parametros TO zenta_user;
REVOKE EXECUTE ON FUNCTION zenta.inicio_backend() FROM zenta_user;

-- Row policies keep comparisons that are not marked leak-proof from being used as index
-- conditions. Numeric comparison never raises and never reveals its operands, PostgreSQL just
-- does not mark it; without this every lookup by a numeric id would scan its whole table.
ALTER FUNCTION pg_catalog.numeric_eq(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.numeric_ne(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.numeric_lt(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.numeric_le(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.numeric_gt(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.numeric_ge(numeric, numeric) LEAKPROOF;
