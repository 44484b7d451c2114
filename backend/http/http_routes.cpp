/*
 * Turns a request's method and path into a route, decides whether it may go on, and builds the
 * reply. admit() picks the route, charges the rate limiters and checks a function call's token;
 * the Admission it returns carries the uid and token hash that answer() passes on to call().
 * answer() does not look at m_Admitted, so its caller has to stop at a refusal. The sign-up,
 * refresh and user routes read the clock through m_Functions.now(), the same one admit() uses for
 * tokens.
 */
#include "backend/http/http_routes.h"

#include <string_view>
#include <vector>

#include "backend/auth/auth_service.h"
#include "backend/functions/function_service.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace backend {
namespace {

using engine::json::Value;

// A call's body is {"data": <argument>}; nothing the protocol sends comes near this depth.
constexpr int kMAX_BODY_DEPTH = 64;
// Each prefix ends in a slash, so what follows is the bare name: "/functions/" has 11 characters,
// and substr(11) of "/functions/onGetServerData" is "onGetServerData".
constexpr std::string_view kFUNCTIONS = "/functions/";
constexpr std::string_view kCONTENT = "/content/";
constexpr std::string_view kSIGN_IN = "/auth/signin/";
constexpr std::string_view kLINK = "/auth/link/";

// Accepts 1 to 40 ASCII letters. A slash or a percent escape in the name fails here, which makes
// the whole path an unknown route.
bool isLetters(std::string_view name) {
    if (name.empty() || name.size() > 40)
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// Wider than isLetters: "a-b.2" passes here and fails there. The empty name is refused by both, so
// "/auth/link/" alone matches no route.
bool isProviderName(std::string_view name) {
    if (name.empty() || name.size() > 40)
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

// substr() cuts the count to what is there, so a text shorter than the prefix compares unequal
// instead of reading past its end.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Walks the document without recursion, so a hostile depth cannot exhaust the stack here either.
bool nestedDeeperThan(const Value& root, int limit) {
    // The root counts as depth 1 and plain values do not count. In {"data": [[1]]} the object is
    // 1, the outer array 2 and the inner array 3, so a limit of 3 passes and a limit of 2 does
    // not.
    std::vector<std::pair<const Value*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        // Copied out by value, because pop_back() destroys the element. The node pointers stay
        // valid as long as the document is not changed during the walk.
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (!node->is_structured())
            continue;
        if (depth > limit)
            return true;
        for (const auto& child : *node)
            stack.emplace_back(&child, depth + 1);
    }
    return false;
}

// rfind with position 0 tests only the start of the header. "Bearer abc" gives "abc"; a missing
// header or another scheme gives "", which the callers pass on as the token.
std::string bearer(const HttpRequest& request) {
    const std::string header = request.header("Authorization");
    return header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
}

// Status 200 and the JSON content type come from HttpReply's defaults.
HttpReply jsonReply(const Value& body) {
    HttpReply reply;
    reply.m_Body = engine::json::dump(body);
    return reply;
}

// Shared by sign-up and refresh, so clients read the same four fields from both.
HttpReply tokensReply(const IssuedTokens& t) {
    return jsonReply({{"uid", t.m_Uid},
                      {"idToken", t.m_IdToken},
                      {"refreshToken", t.m_RefreshToken},
                      {"expiresIn", t.m_ExpiresInSeconds}});
}

// One text for every token failure, so the reply does not tell which check failed.
HttpReply unauthenticated() {
    return faultReply(401, "UNAUTHENTICATED", "missing, invalid or expired token");
}

}  // namespace

// The two services are held by reference and must outlive this object. Each limiter has its own
// setting and its own counts, so using up one allowance leaves the others as they were.
HttpRoutes::HttpRoutes(FunctionService& functions, AuthService& auth, const HttpSettings& settings)
    : m_Functions(functions),
      m_Auth(auth),
      m_Content(settings.m_ContentDir),
      m_PerUser(settings.m_PerUser),
      m_PerAddress(settings.m_PerAddress),
      m_SignUp(settings.m_SignUpPerAddress),
      m_Restore(settings.m_RestorePerUser) {}

// Method and path must both match: GET on "/auth/token" is Unknown and ends as a 404, not as a
// 405. The path must already be without its query string.
Route HttpRoutes::routeOf(const HttpRequest& head) {
    const std::string_view path = head.m_Path;
    const bool get = head.m_Method == "GET", post = head.m_Method == "POST";
    if (path == "/health" && get)
        return Route::Health;
    // startsWith() has to come before substr(), which throws when the offset lies past the end of
    // the path.
    if (startsWith(path, kFUNCTIONS) && isLetters(path.substr(kFUNCTIONS.size())) && post)
        return Route::Function;
    if (path == "/auth/anonymous" && post)
        return Route::SignUp;
    if (path == "/auth/token" && post)
        return Route::Token;
    if (path == "/auth/user" && get)
        return Route::User;
    if (path == "/auth/signout" && post)
        return Route::SignOut;
    if (post && ((startsWith(path, kSIGN_IN) && isProviderName(path.substr(kSIGN_IN.size()))) ||
                 (startsWith(path, kLINK) && isProviderName(path.substr(kLINK.size())))))
        return Route::Provider;
    if (startsWith(path, kCONTENT) && (get || head.m_Method == "HEAD"))
        return Route::Content;
    return Route::Unknown;
}

bool HttpRoutes::usesStore(Route route) {
    return route == Route::Function || route == Route::SignUp || route == Route::Token ||
           route == Route::User || route == Route::SignOut;
}

// Returns true when the call is refused, with the 429 already stored in the admission, so callers
// just return it.
bool HttpRoutes::limited(RateLimiter& limiter, const std::string& key, Admission& admission) {
    if (limiter.allow(key))
        return false;
    admission.m_Refusal = faultReply(429, "RESOURCE_EXHAUSTED", "too many calls; try again shortly");
    return true;
}

// Every early return leaves m_Admitted false; only falling out of the switch reaches the line that
// sets it.
Admission HttpRoutes::admit(const HttpRequest& head) {
    Admission a;
    a.m_Route = routeOf(head);
    switch (a.m_Route) {
        case Route::Unknown:
            a.m_Refusal = faultReply(404, "NOT_FOUND", "request refused");
            return a;
        case Route::Function: {
            // Charged before the token is looked at, so calls with bad tokens use up the address's
            // allowance too.
            if (limited(m_PerAddress, head.m_RemoteAddress, a))
                return a;
            const std::string function = head.m_Path.substr(kFUNCTIONS.size());
            // This one function needs no token; its call goes on with an empty uid and token hash.
            if (function != "onGetServerData") {
                auto identity = m_Auth.admitCall(bearer(head), m_Functions.now());
                if (!identity) {
                    a.m_Refusal = unauthenticated();
                    return a;
                }
                a.m_Uid = std::move(identity->m_Uid);
                a.m_TokenHash = std::move(identity->m_TokenHash);
                // The per-user limits are keyed by uid, so they can only follow the token check. A
                // restore is charged to both m_PerUser and m_Restore.
                if (limited(m_PerUser, a.m_Uid, a))
                    return a;
                if (function == "onRestoreAccountData" && limited(m_Restore, a.m_Uid, a))
                    return a;
            }
            break;
        }
        case Route::SignUp:
            if (limited(m_SignUp, head.m_RemoteAddress, a))
                return a;
            break;
        case Route::Token:
            if (limited(m_PerAddress, head.m_RemoteAddress, a))
                return a;
            break;
        // User and SignOut look at their tokens in answer(), so nothing is checked for them at
        // this point.
        default:
            break;
    }
    a.m_Admitted = true;
    return a;
}

// Must get the admission that admit() made for this same request, since the route is not worked
// out again.
HttpReply HttpRoutes::answer(const HttpRequest& request, const Admission& admission) {
    switch (admission.m_Route) {
        case Route::Health:
            return jsonReply({{"ok", true}});
        case Route::Function:
            return call(request, admission);
        case Route::SignUp: {
            auto tokens = m_Auth.signUpAnonymous(m_Functions.now());
            if (!tokens)
                return faultReply(503, "UNAVAILABLE", "sign-up failed");
            return tokensReply(*tokens);
        }
        case Route::Token:
            return token(request);
        case Route::User:
            return user(request);
        case Route::SignOut:
            if (!m_Auth.signOut(bearer(request)))
                return faultReply(401, "UNAUTHENTICATED", "not signed in");
            return jsonReply(Value::object());
        case Route::Provider:
            return faultReply(501, "UNAVAILABLE", "this sign-in provider is not offered on this deployment");
        case Route::Content:
            // The name after "/content/" is passed on as sent, percent escapes included.
            // ContentFiles gets the Range header and whether the method was HEAD.
            return m_Content.answer(std::string_view(request.m_Path).substr(kCONTENT.size()),
                                    request.header("Range"), request.m_Method == "HEAD");
        case Route::Unknown:
            break;
    }
    return faultReply(404, "NOT_FOUND", "request refused");
}

// Relies on admit() having matched the "/functions/" prefix, so the substr() offset is within the
// path.
HttpReply HttpRoutes::call(const HttpRequest& request, const Admission& admission) {
    CallRequest call;
    call.m_Function = request.m_Path.substr(kFUNCTIONS.size());
    call.m_Uid = admission.m_Uid;
    call.m_TokenHash = admission.m_TokenHash;
    auto body = engine::json::parse(request.m_Body, "call body");
    if (!body || !body->is_object() || !body->contains("data"))
        return faultReply(400, "INVALID_ARGUMENT", "the body must be {\"data\": ...}");
    // Checked before the argument is written out again and handed to the function service. The
    // body object itself is level 1, which leaves 63 levels of nesting for the argument.
    if (nestedDeeperThan(*body, kMAX_BODY_DEPTH)) {
        engine::logWarning("a call body nested deeper than " + std::to_string(kMAX_BODY_DEPTH) +
                           " levels refused");
        return faultReply(400, "INVALID_ARGUMENT", "the body is nested too deeply");
    }
    call.m_DataJson = engine::json::dump((*body)["data"]);
    call.m_Session = request.header("X-Device-Session");
    CallResponse out = m_Functions.call(call);
    // The call can still reject a token that admit() let through; then the auth service is told to
    // forget it. Calls without a token have an empty hash and skip this.
    if (out.m_HttpStatus == 401 && !call.m_TokenHash.empty())
        m_Auth.forgetToken(call.m_TokenHash);
    HttpReply reply = out.m_HttpStatus != 200
                          ? faultReply(out.m_HttpStatus, out.m_ErrorStatus, out.m_ErrorMessage)
                          : jsonReply({{"result", out.m_Result}});
    // Added after the reply is chosen, so a new session reaches the client with an error reply as
    // well as with a result.
    if (!out.m_NewSession.empty())
        reply.m_Headers.emplace_back("X-Device-Session", out.m_NewSession);
    return reply;
}

HttpReply HttpRoutes::token(const HttpRequest& request) {
    auto body = engine::json::parse(request.m_Body, "token body");
    // A missing key falls back to a null Value, which is no string, so absent and wrongly typed
    // tokens both get the 400. The object test must stay first, as value() works on objects only.
    if (!body || !body->is_object() || !body->value("refreshToken", Value()).is_string())
        return faultReply(400, "INVALID_ARGUMENT", "expected {\"refreshToken\"}");
    auto tokens = m_Auth.refresh((*body)["refreshToken"].get<std::string>(), m_Functions.now());
    if (!tokens)
        return faultReply(401, "UNAUTHENTICATED", "the refresh token is not valid");
    return tokensReply(*tokens);
}

HttpReply HttpRoutes::user(const HttpRequest& request) {
    auto uid = m_Auth.verify(bearer(request), m_Functions.now());
    // A token without a valid user and a uid without user info both end as an empty info, and so
    // as the same 401.
    auto info = uid ? m_Auth.userInfo(*uid) : std::nullopt;
    if (!info)
        return unauthenticated();
    return jsonReply(
        {{"uid", info->m_Uid}, {"isAnonymous", info->m_IsAnonymous}, {"providers", Value::array()}});
}

}  // namespace backend
