-- Rights: zenta_user may read everything the module uses; the row policy of each table lets
-- a statement through only in a session enabled with the role password (040_role.sql).
-- The test sits in a scalar sub-select, so it runs once per statement, not once per row. It is
-- written as IS NOT NULL because the planner guesses that half the rows pass a bare boolean it
-- cannot see into, and nearly all pass an IS NOT NULL: with a dozen tables in a join, halving
-- each one's estimate turned a month's hash joins into nested loops over single-row guesses.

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
                       'USING ((SELECT NULLIF(zenta.exige_papel_zenta_user(), false)) IS NOT NULL)', t.nspname, t.relname);
    END LOOP;
END $$;

GRANT USAGE ON SCHEMA zenta, zenta_fis, zenta_pcp, zenta_pec, zenta_ven, zenta_mat,
                      pkg_zenta, pkg_parametros TO zenta_user;
GRANT SELECT ON ALL TABLES IN SCHEMA zenta, zenta_fis, zenta_pcp, zenta_pec, zenta_ven,
                                     zenta_mat TO zenta_user;
GRANT INSERT, DELETE ON zenta.clausula_in, zenta.clausula_in_sessao TO zenta_user;

REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA zenta, pkg_zenta, pkg_parametros FROM PUBLIC;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA zenta, pkg_zenta, pkg_parametros TO zenta_user;
REVOKE EXECUTE ON FUNCTION zenta.inicio_backend(), zenta.analisa_clausula_in() FROM zenta_user;

-- Row policies keep comparisons that are not marked leak-proof from being used as index
-- conditions. Numeric comparison never raises and never reveals its operands, PostgreSQL just
-- does not mark it; without this every lookup by a numeric id would scan its whole table. The
-- same holds for comparing a date (the module's date parameters) with a timestamp column (how
-- Oracle DATE columns are stored here): out-of-range values compare without an error.
ALTER FUNCTION pg_catalog.numeric_eq(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.numeric_ne(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.numeric_lt(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.numeric_le(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.numeric_gt(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.numeric_ge(numeric, numeric) LEAKPROOF;
ALTER FUNCTION pg_catalog.timestamp_eq_date(timestamp, date) LEAKPROOF;
ALTER FUNCTION pg_catalog.timestamp_ne_date(timestamp, date) LEAKPROOF;
ALTER FUNCTION pg_catalog.timestamp_lt_date(timestamp, date) LEAKPROOF;
ALTER FUNCTION pg_catalog.timestamp_le_date(timestamp, date) LEAKPROOF;
ALTER FUNCTION pg_catalog.timestamp_gt_date(timestamp, date) LEAKPROOF;
ALTER FUNCTION pg_catalog.timestamp_ge_date(timestamp, date) LEAKPROOF;
ALTER FUNCTION pg_catalog.date_eq_timestamp(date, timestamp) LEAKPROOF;
ALTER FUNCTION pg_catalog.date_ne_timestamp(date, timestamp) LEAKPROOF;
ALTER FUNCTION pg_catalog.date_lt_timestamp(date, timestamp) LEAKPROOF;
ALTER FUNCTION pg_catalog.date_le_timestamp(date, timestamp) LEAKPROOF;
ALTER FUNCTION pg_catalog.date_gt_timestamp(date, timestamp) LEAKPROOF;
ALTER FUNCTION pg_catalog.date_ge_timestamp(date, timestamp) LEAKPROOF;
