-- Schemas of the enterprise database as the module sees them. Oracle packages become schemas
-- (ZENTA.PKG_ZENTA -> pkg_zenta, ZENTA_PCP.PKG_PARAMETROS -> pkg_parametros).
-- The cluster roles zenta_user (the rights) and zenta_app (login) exist before this file runs.

REVOKE ALL ON SCHEMA public FROM PUBLIC;

CREATE SCHEMA zenta;
CREATE SCHEMA zenta_fis;
CREATE SCHEMA zenta_pcp;
CREATE SCHEMA zenta_pec;
CREATE SCHEMA zenta_ven;
CREATE SCHEMA zenta_mat;
CREATE SCHEMA pkg_zenta;
CREATE SCHEMA pkg_parametros;

-- Private: password hash, enabled sessions, crypto functions. Nobody but the owner reads it.
CREATE SCHEMA zenta_seg;
REVOKE ALL ON SCHEMA zenta_seg FROM PUBLIC;
CREATE EXTENSION pgcrypto SCHEMA zenta_seg;

-- Private: the demo-data generator (run by the cluster script and the fixtures as superuser).
CREATE SCHEMA zenta_demo;
REVOKE ALL ON SCHEMA zenta_demo FROM PUBLIC;
