#include "backend/store/schema_postgres.h"

namespace backend {

std::vector<std::string> postgresFunctionStatements() {
    return {
        // One player's call in one round trip: the row is written only while it is as the call read it
        // (0 when it is not, and then nothing is written); then the call's answer, after that player's
        // expired answers are pruned, and its audit lines in order. As one statement it commits as one
        // transaction, and a failure anywhere keeps none of it.
        "CREATE OR REPLACE FUNCTION story_commit_call("
        "p_uid TEXT, p_record TEXT, p_server TEXT, p_state TEXT, p_anonymous BIGINT, "
        "o_record TEXT, o_server TEXT, o_state TEXT, o_anonymous BIGINT, "
        "p_fingerprint TEXT, p_created BIGINT, p_answer TEXT, p_prune_before BIGINT, "
        "p_audit_dt BIGINT[], p_audit_op TEXT[], p_audit_detail TEXT[]) RETURNS INTEGER "
        "LANGUAGE plpgsql AS $$\n"
        "BEGIN\n"
        "  UPDATE users SET record = p_record, server = p_server, state = p_state, anonymous = p_anonymous\n"
        "   WHERE uid = p_uid AND record = o_record AND server = o_server AND state = o_state\n"
        "     AND anonymous = o_anonymous;\n"
        "  IF NOT FOUND THEN\n"
        "    RETURN 0;\n"
        "  END IF;\n"
        "  IF p_fingerprint <> '' THEN\n"
        "    DELETE FROM answers WHERE uid = p_uid AND created < p_prune_before;\n"
        "    INSERT INTO answers (uid, fingerprint, created, answer)\n"
        "      VALUES (p_uid, p_fingerprint, p_created, p_answer)\n"
        "      ON CONFLICT (uid, fingerprint) DO UPDATE SET created = excluded.created, answer = "
        "excluded.answer;\n"
        "  END IF;\n"
        "  FOR i IN 1 .. coalesce(array_length(p_audit_op, 1), 0) LOOP\n"
        "    INSERT INTO audit (uid, dt, op, detail) VALUES (p_uid, p_audit_dt[i], p_audit_op[i], "
        "p_audit_detail[i]);\n"
        "  END LOOP;\n"
        "  RETURN 1;\n"
        "END\n"
        "$$",
    };
}

}  // namespace backend
