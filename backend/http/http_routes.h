#pragma once
// What each path answers. A request is first admitted on its request line and headers alone (route, rate
// limits, token), so nothing of a refused request's body is ever read; then answered with its body.
#include <memory>
#include <string>

#include "backend/http/content_files.h"
#include "backend/http/http_exchange.h"
#include "backend/http/http_server.h"
#include "backend/http/rate_limiter.h"

namespace backend {

class FunctionService;
class AuthService;

enum class Route { Unknown, Health, Function, SignUp, Token, User, SignOut, Provider, Content };

struct Admission {
    Route m_Route = Route::Unknown;
    bool m_Admitted = false;
    HttpReply m_Refusal;      // when not admitted
    std::string m_Uid;        // the token's user, for calls that need one
    std::string m_TokenHash;  // a token the call itself still checks (AuthService::admitCall)
};

class HttpRoutes {
public:
    HttpRoutes(FunctionService& functions, AuthService& auth, const HttpSettings& settings);

    static Route routeOf(const HttpRequest& head);
    // Routes whose admission or answer reads the store run on the worker pool, the others right away.
    static bool usesStore(Route route);

    Admission admit(const HttpRequest& head);
    HttpReply answer(const HttpRequest& request, const Admission& admission);

private:
    bool limited(RateLimiter& limiter, const std::string& key, Admission& admission);
    HttpReply call(const HttpRequest& request, const Admission& admission);
    HttpReply token(const HttpRequest& request);
    HttpReply user(const HttpRequest& request);

    FunctionService& m_Functions;
    AuthService& m_Auth;
    ContentFiles m_Content;
    RateLimiter m_PerUser, m_PerAddress, m_SignUp, m_Restore;
};

}  // namespace backend
