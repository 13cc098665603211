-- The password-enabled role ZENTA_USER.
--
-- PostgreSQL has no SET ROLE ... IDENTIFIED BY, and a SECURITY DEFINER function may not SET ROLE.
-- So the login user is a member of zenta_user (it holds the grants), but every table carries a
-- row policy that first calls zenta.exige_papel_zenta_user(): it raises unless this backend was
-- enabled by zenta.set_role_zenta_user() with the right password. Enabling registers a random
-- session token (kept in the session setting zenta.sessao) together with the backend's pid and
-- start time; a token copied into another backend does not match that backend.

CREATE TABLE zenta_seg.senha_papel (
    papel name PRIMARY KEY,
    hash  text NOT NULL               -- bcrypt; the password itself is never stored
);

CREATE TABLE zenta_seg.sessao_habilitada (
    token  uuid PRIMARY KEY,
    pid    integer     NOT NULL,
    inicio timestamptz NOT NULL
);

-- Set by the cluster script from the role password of the module's settings file.
CREATE FUNCTION zenta_seg.define_senha_papel(senha text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF senha IS NULL OR length(senha) = 0 THEN
        RAISE EXCEPTION 'a senha do papel ZENTA_USER não pode ser vazia';
    END IF;
    INSERT INTO zenta_seg.senha_papel (papel, hash)
    VALUES ('zenta_user', zenta_seg.crypt(senha, zenta_seg.gen_salt('bf', 8)))
    ON CONFLICT (papel) DO UPDATE SET hash = excluded.hash;
END $$;
REVOKE ALL ON FUNCTION zenta_seg.define_senha_papel(text) FROM PUBLIC;

-- The token of this session, or null when the role was never enabled here.
CREATE FUNCTION zenta.sessao_atual() RETURNS uuid
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN s ~ '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$'
                THEN CAST(s AS uuid) END
      FROM (SELECT current_setting('zenta.sessao', true) AS s) v
$$;

CREATE FUNCTION zenta.inicio_backend() RETURNS timestamptz
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT a.backend_start FROM pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) a
$$;
REVOKE ALL ON FUNCTION zenta.inicio_backend() FROM PUBLIC;

CREATE FUNCTION zenta.papel_zenta_user_habilitado() RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT EXISTS (SELECT 1
                     FROM zenta_seg.sessao_habilitada s
                    WHERE s.token = zenta.sessao_atual()
                      AND s.pid = pg_catalog.pg_backend_pid()
                      AND s.inicio = zenta.inicio_backend())
$$;

-- Used by every row policy (wrapped in a scalar sub-select, so it runs once per statement).
CREATE FUNCTION zenta.exige_papel_zenta_user() RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF NOT zenta.papel_zenta_user_habilitado() THEN
        RAISE EXCEPTION 'papel ZENTA_USER não habilitado nesta sessão'
            USING ERRCODE = '42501',
                  HINT = 'Execute SELECT zenta.set_role_zenta_user(<senha>) depois de conectar.';
    END IF;
    RETURN true;
END $$;

-- Port of "SET ROLE ZENTA_USER IDENTIFIED BY <senha>".
CREATE FUNCTION zenta.set_role_zenta_user(senha text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_hash   text;
    v_token  uuid;
    v_inicio timestamptz := zenta.inicio_backend();
BEGIN
    SELECT hash INTO v_hash FROM zenta_seg.senha_papel WHERE papel = 'zenta_user';
    IF v_hash IS NULL OR senha IS NULL OR zenta_seg.crypt(senha, v_hash) <> v_hash THEN
        RAISE EXCEPTION 'senha do papel ZENTA_USER inválida' USING ERRCODE = '28P01';
    END IF;
    IF zenta.papel_zenta_user_habilitado() THEN
        RETURN;  -- enabled already: keep the token and with it this session's IN-list rows
    END IF;
    -- Housekeeping: registrations and IN-list rows of sessions that have ended. A backend is
    -- in the activity list from before it can register until it exits, so a registration this
    -- statement sees is of a backend that is in a list read after the statement began, or
    -- that has ended. The list must be read afresh here: a transaction keeps the first one it
    -- read (above, before the slow password check, or earlier in the caller's transaction),
    -- where a session that registered since would look ended.
    -- Tidying up is no part of enabling the role: when another session is tidying up the same
    -- rows (a conflict in a repeatable-read transaction, or a deadlock), it is left to that one.
    PERFORM pg_catalog.pg_stat_clear_snapshot();
    BEGIN
        WITH encerradas AS (
            DELETE FROM zenta_seg.sessao_habilitada s
             WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a
                                WHERE a.pid = s.pid AND a.backend_start = s.inicio)
            RETURNING s.token)
        DELETE FROM zenta.clausula_in_sessao c USING encerradas e WHERE c.sessao = e.token;
    EXCEPTION WHEN serialization_failure OR deadlock_detected THEN
        NULL;
    END;
    v_token := gen_random_uuid();
    INSERT INTO zenta_seg.sessao_habilitada (token, pid, inicio)
    VALUES (v_token, pg_backend_pid(), v_inicio);
    PERFORM set_config('zenta.sessao', v_token::text, false);
END $$;
