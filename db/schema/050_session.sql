-- Session routines: language settings, current company, server clock, traceability codes.

-- Port of ZENTA.SET_NLS_PARAMETERS: text dates read day first ('01/02/2024' is 1 February);
-- output stays ISO, which the client drivers parse.
CREATE FUNCTION zenta.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('datestyle', 'ISO, DMY', false);
    PERFORM set_config('intervalstyle', 'postgres', false);
END $$;

-- Port of ZENTA.PKG_ZENTA.SET_EMPRESA / GET_EMPRESA: the company lives in the session
-- setting zenta.empresa (0 until set).
CREATE FUNCTION pkg_zenta.set_empresa(empresa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('zenta.empresa', coalesce(empresa, 0)::text, false);
END $$;

CREATE FUNCTION pkg_zenta.get_empresa() RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT coalesce(CAST(nullif(current_setting('zenta.empresa', true), '') AS numeric), 0)
$$;

-- Port of SYSDATE: server local time in whole seconds. zenta.deslocamento_relogio (an interval
-- text such as '3 hours') shifts it; it exists only in this stand-in, for tests.
CREATE FUNCTION zenta.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CAST(date_trunc('second', localtimestamp
               + coalesce(CAST(nullif(current_setting('zenta.deslocamento_relogio', true), '')
                               AS interval), interval '0'))
           AS timestamp(0))
$$;

-- Traceability code layout: EEE-SSSSS-AADDD-V
--   EEE   company code, 3 digits (more when the code is longer)
--   SSSSS SIF number, digits only, 5 digits (more when longer); 00000 when unknown
--   AADDD label printing date: two-digit year and day of the year
--   V     check digit, modulus 11 over the 13 digits before it (weights 2..9 from the right;
--         remainders giving 10 or 11 give 0)

-- The helpers are PL/pgSQL rather than SQL: nested SQL functions whose arguments are used more
-- than once are not inlined, and running each as its own statement cost about 40 us per code,
-- most of a month report's time.
CREATE FUNCTION pkg_parametros.digito_rastreabilidade(digitos text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    soma  integer := 0;
    peso  integer := 2;
    resto integer;
BEGIN
    FOR i IN REVERSE length(digitos)..1 LOOP
        soma := soma + (ascii(substr(digitos, i, 1)) - 48) * peso;
        peso := CASE WHEN peso = 9 THEN 2 ELSE peso + 1 END;
    END LOOP;
    resto := 11 - soma % 11;
    RETURN CASE WHEN resto >= 10 THEN 0 ELSE resto END;
END $$;

CREATE FUNCTION pkg_parametros.monta_cod_rastreabilidade(empresa text, sif text, data text)
RETURNS varchar
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    RETURN empresa || '-' || sif || '-' || data || '-'
           || pkg_parametros.digito_rastreabilidade(empresa || sif || data);
END $$;

-- Port of ZENTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE: the code of a lot from its
-- company, SIF and label printing date. No printing date, no code (null).
CREATE FUNCTION pkg_parametros.formata_cod_rastreabilidade(empresa numeric, sif text,
                                                           data timestamp)
RETURNS varchar
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    e text;
    s text;
BEGIN
    IF data IS NULL THEN
        RETURN NULL;
    END IF;
    e := CAST(abs(trunc(coalesce(empresa, 0))) AS text);
    s := coalesce(nullif(regexp_replace(coalesce(sif, ''), '[^0-9]', '', 'g'), ''), '0');
    RETURN pkg_parametros.monta_cod_rastreabilidade(
        CASE WHEN length(e) >= 3 THEN e ELSE lpad(e, 3, '0') END,
        CASE WHEN length(s) >= 5 THEN s ELSE lpad(s, 5, '0') END,
        to_char(data, 'YYDDD'));
END $$;

-- Port of ZENTA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE: the printable form of a code
-- stored with an item. Stored forms: 13 digits EEESSSSSAADDD, 14 digits with the check digit,
-- 10 digits SSSSSAADDD (company taken from the argument), each optionally with blanks, dots,
-- dashes or slashes. Anything else is printed as stored, trimmed and in upper case.
CREATE FUNCTION pkg_parametros.reformata_cod_rastreabilidade(empresa numeric, codigo text)
RETURNS varchar
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    d text := regexp_replace(coalesce(codigo, ''), '[[:space:]./-]', '', 'g');
    e text;
BEGIN
    IF d ~ '^[0-9]{13}$' THEN
        RETURN pkg_parametros.monta_cod_rastreabilidade(substr(d, 1, 3), substr(d, 4, 5),
                                                        substr(d, 9, 5));
    ELSIF d ~ '^[0-9]{14}$' THEN
        RETURN substr(d, 1, 3) || '-' || substr(d, 4, 5) || '-' || substr(d, 9, 5) || '-'
               || substr(d, 14, 1);
    ELSIF d ~ '^[0-9]{10}$' THEN
        e := CAST(abs(trunc(coalesce(empresa, 0))) AS text);
        RETURN pkg_parametros.monta_cod_rastreabilidade(
            CASE WHEN length(e) >= 3 THEN e ELSE lpad(e, 3, '0') END,
            substr(d, 1, 5), substr(d, 6, 5));
    END IF;
    RETURN CAST(upper(btrim(codigo)) AS varchar);
END $$;
