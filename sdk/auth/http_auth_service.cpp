/*
 * Keeps one signed-in user with their tokens, talks to the sign-in service over HTTP and saves the
 * sign-in to a file for the next start. Sign-ins go through signIn and send; calls for an existing
 * user go through authorized, which gets a token from fetchIdToken before it sends. Sign-in and
 * renewal answers both pass through adoptTokens and are then saved by persist. m_Generation rises
 * with each sign-in and sign-out, which exposes late answers to older requests. The state lives in
 * a shared Impl that answers reach by weak pointer, so they do nothing once the service is gone.
 */
#include "sdk/auth/http_auth_service.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/net/web_client.h"
#include "engine/storage/files.h"
#include "sdk/common/files.h"
#include "sdk/common/json_fields.h"
#include "sdk/functions/service_error.h"

namespace sdk {

using engine::json::Value;
using engine::net::WebRequest;
using engine::net::WebResponse;
using TimePoint = std::chrono::steady_clock::time_point;

namespace {

// The id becomes a path segment of the request, so only 1 to 32 lowercase letters and digits pass:
// "playgames" does, "play/games" does not.
bool validProvider(std::string_view id) {
    return !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c)) != 0 ||
               std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

std::string firstError(const WebResponse& response, const std::string& what) {
    auto errors = serviceErrors(response, what);
    return errors.empty() ? "the " + what + " failed" : errors.front();
}

// Fills the user from a {"uid", "isAnonymous", "providers": [{"providerId"}]} object; false without a uid.
bool readUser(const Value& object, AuthUser& user) {
    // Checked before anything is written, so an object without a uid leaves user untouched.
    std::string uid;
    fields::read(object, "uid", uid);
    if (uid.empty()) {
        return false;
    }
    user.m_Uid = uid;
    fields::read(object, "isAnonymous", user.m_IsAnonymous);
    auto providers = object.find("providers");
    // Without a list the providers passed in stay; an empty list clears them. linkWithCredential
    // relies on this when it passes a copy of the current user.
    if (providers != object.end() && providers->is_array()) {
        user.m_Providers.clear();
        for (const auto& entry : *providers) {
            std::string id;
            // Entries may be objects or plain strings. Other types leave id empty and are skipped.
            if (entry.is_object()) {
                fields::read(entry, "providerId", id);
            } else if (entry.is_string()) {
                id = entry.get<std::string>();
            }
            if (!id.empty()) {
                user.m_Providers.push_back({id});
            }
        }
    }
    return true;
}

}  // namespace

void HttpAuthService::applySettings(Settings& settings, std::string_view sectionJson) {
    const Value section = fields::object(sectionJson);
    std::string dependencies;
    fields::read(section, "dependencies", dependencies);
    // Only the exact word "available" switches this on; other non-empty text switches it off, and
    // empty text keeps the setting.
    if (!dependencies.empty()) {
        settings.m_DependenciesAvailable = dependencies == "available";
    }
    fields::read(section, "refreshMarginSeconds", settings.m_RefreshMarginSeconds);
    fields::read(section, "timeoutSeconds", settings.m_TimeoutSeconds);
}

// Must be owned by a shared_ptr, because send and authorized hand out weak pointers to it.
// weak_from_this gives an empty pointer until construction is over, so the constructor must not
// send requests. The client is held by reference and has to outlive this object.
struct HttpAuthService::Impl : std::enable_shared_from_this<Impl> {
    engine::net::WebClient& m_Client;
    Settings m_Settings;
    std::optional<AuthUser> m_User;
    std::string m_RefreshToken;
    std::string m_IdToken;
    // Has a meaning only while m_IdToken is not empty.
    TimePoint m_RenewAt{};
    int m_Generation = 0;  // changes with every sign-in and sign-out; older answers are ignored
    bool m_Refreshing = false;
    // Callers waiting for a token. They are answered together by the renewal, by a new sign-in or
    // by clearSession; an empty string means there is no token.
    std::vector<std::function<void(std::string)>> m_TokenWaiters;
    std::map<int, engine::net::WebRequestHandle> m_Requests;
    int m_NextRequest = 0;

    Impl(engine::net::WebClient& client, Settings settings)
        : m_Client(client), m_Settings(std::move(settings)) {
        if (!m_Settings.m_Clock) {
            m_Settings.m_Clock = [] { return std::chrono::steady_clock::now(); };
        }
        // Request paths begin with a slash, so trailing ones are removed here: "base//" becomes
        // "base" and gives "base/auth/user".
        while (!m_Settings.m_BaseUrl.empty() && m_Settings.m_BaseUrl.back() == '/') {
            m_Settings.m_BaseUrl.pop_back();
        }
        loadKeptSignIn();
    }

    std::filesystem::path sessionFile() const { return m_Settings.m_DataFolder / "auth" / "session.json"; }

    // Restores the user and the refresh token only. The file holds no id token, so the first call
    // that needs one renews it.
    void loadKeptSignIn() {
        auto text = engine::storage::readText(sessionFile());
        if (!text) {
            return;
        }
        auto value = engine::json::parse(*text, "kept sign-in");
        AuthUser user;
        if (value && value->is_object() && readUser(*value, user)) {
            fields::read(*value, "refreshToken", m_RefreshToken);
        }
        // One test covers text that does not parse, a missing uid and a missing refresh token.
        if (m_RefreshToken.empty()) {
            // Set aside, not deleted: the next sign-in writes a new file, and this one stays for a look.
            std::filesystem::path aside = sessionFile();
            aside += ".broken";
            std::error_code error;
            std::filesystem::rename(sessionFile(), aside, error);
            engine::logWarning("auth: the kept sign-in is unreadable; moved to " + aside.filename().string() +
                               (error ? " failed: " + error.message() : "") + "; starting signed out");
            return;
        }
        m_User = std::move(user);
    }

    // Does nothing without both a user and a refresh token, since loadKeptSignIn would reject such
    // a file.
    void persist() {
        if (!m_User || m_RefreshToken.empty()) {
            return;
        }
        Value value = Value::object();
        value["uid"] = m_User->m_Uid;
        value["isAnonymous"] = m_User->m_IsAnonymous;
        Value providers = Value::array();
        for (const auto& entry : m_User->m_Providers) {
            providers.push_back(Value{{"providerId", entry.m_ProviderId}});
        }
        value["providers"] = std::move(providers);
        value["refreshToken"] = m_RefreshToken;
        // A failed write costs only the next start; the current sign-in goes on.
        if (!writePrivateFileAtomically(sessionFile(), engine::json::dump(value))) {
            engine::logWarning("auth: the sign-in could not be kept for the next start");
        }
    }

    void clearSession() {
        // Makes a renewal that is still running ignore its answer.
        ++m_Generation;
        m_User.reset();
        m_RefreshToken.clear();
        m_IdToken.clear();
        std::error_code error;
        std::filesystem::remove(sessionFile(), error);
        // The list is moved out and all state reset before the first waiter runs, because a waiter
        // may call fetchIdToken again and must not change the list being walked.
        auto waiters = std::move(m_TokenWaiters);
        m_TokenWaiters.clear();
        m_Refreshing = false;
        for (auto& waiter : waiters) {
            waiter({});
        }
    }

    void send(WebRequest request, std::function<void(Impl&, const WebResponse&)> onDone) {
        const int id = ++m_NextRequest;
        // A request without its own timeout gets the one from the settings.
        if (request.m_TimeoutSeconds <= 0) {
            request.timeout(m_Settings.m_TimeoutSeconds);
        }
        std::weak_ptr<Impl> weakSelf = weak_from_this();
        m_Requests.emplace(
            id, m_Client.send(std::move(request), [weakSelf, id, onDone](const WebResponse& response) {
                // The locked pointer keeps Impl alive through onDone, even if a caller's callback
                // destroys the service there.
                auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                onDone(*self, response);
                self->m_Requests.erase(id);
            }));
    }

    WebRequest post(const std::string& path, const Value& body) const {
        return WebRequest::postJson(m_Settings.m_BaseUrl + path, engine::json::dump(body));
    }

    // Takes {"uid", "idToken", "refreshToken", "expiresIn"}; false when a member is missing.
    bool adoptTokens(const WebResponse& response) {
        auto value = engine::json::parse(response.text(), "sign-in answer");
        if (!value || !value->is_object()) {
            return false;
        }
        std::string uid, idToken, refreshToken;
        double expiresIn = 0.0;
        fields::read(*value, "uid", uid);
        fields::read(*value, "idToken", idToken);
        fields::read(*value, "refreshToken", refreshToken);
        fields::read(*value, "expiresIn", expiresIn);
        // The lifetime may also come as a string: "3600" gives 3600, while text that is no number
        // gives 0 and is refused below.
        if (auto found = value->find("expiresIn"); found != value->end() && found->is_string()) {
            expiresIn = std::atof(found->get<std::string>().c_str());
        }
        // Tested before any member changes, so a refused answer leaves the user and tokens as they
        // were. signIn depends on this.
        if (uid.empty() || idToken.empty() || refreshToken.empty() || expiresIn <= 0.0) {
            return false;
        }
        // Another uid starts a fresh user, so old providers do not carry over. An empty uid is the
        // placeholder set by signIn, which keeps its anonymous flag unless the answer has one.
        if (!m_User || (!m_User->m_Uid.empty() && m_User->m_Uid != uid)) {
            m_User = AuthUser{uid, false, {}};
        }
        readUser(*value, *m_User);
        m_IdToken = std::move(idToken);
        m_RefreshToken = std::move(refreshToken);
        // Renew ahead of the expiry, but never later than half-way for short-lived tokens.
        const double renewAfter = std::max(expiresIn - m_Settings.m_RefreshMarginSeconds, expiresIn / 2.0);
        m_RenewAt =
            m_Settings.m_Clock() + std::chrono::milliseconds(static_cast<long long>(renewAfter * 1000.0));
        return true;
    }

    // Calls done inside this call when there is no session or the stored token is still fresh;
    // otherwise done waits for a renewal.
    void fetchIdToken(bool forceRefresh, std::function<void(std::string)> done) {
        if (!m_User || m_RefreshToken.empty()) {
            done({});
            return;
        }
        // forceRefresh passes over a token that looks fresh by the clock, as needed after the
        // service answered 401.
        if (!forceRefresh && !m_IdToken.empty() && m_Settings.m_Clock() < m_RenewAt) {
            done(m_IdToken);
            return;
        }
        m_TokenWaiters.push_back(std::move(done));
        if (m_Refreshing) {
            return;  // one renewal at a time: the refresh token rotates
        }
        m_Refreshing = true;
        const int generation = m_Generation;
        send(post("/auth/token", Value{{"refreshToken", m_RefreshToken}}),
             [generation](Impl& self, const WebResponse& r) {
                 if (generation != self.m_Generation) {
                     return;  // signed out or in again meanwhile; clearSession answered the waiters
                 }
                 self.m_Refreshing = false;
                 std::string token;
                 if (r.ok() && self.adoptTokens(r)) {
                     // Saved before the waiters run: the refresh token has been replaced, and the
                     // file still holds the old one.
                     self.persist();
                     token = self.m_IdToken;
                 } else if (r.m_Status == 400 || r.m_Status == 401 || r.m_Status == 403) {
                     engine::logWarning("auth: the kept sign-in was refused by the service; signed out");
                     self.clearSession();
                     return;
                 } else {
                     engine::logWarning("auth: could not renew the sign-in: " +
                                        firstError(r, "token renewal"));
                 }
                 auto waiters = std::move(self.m_TokenWaiters);
                 self.m_TokenWaiters.clear();
                 for (auto& waiter : waiters) {
                     waiter(token);
                 }
             });
    }

    // Runs `request(token)` with a valid id token; on a 401 renews the token once and runs it again.
    void authorized(std::function<WebRequest()> make, std::function<void(Impl&, const WebResponse&)> onDone,
                    AuthCallback failed, bool retried = false) {
        std::weak_ptr<Impl> weakSelf = weak_from_this();
        // retried doubles as forceRefresh: the first pass may use the stored token, the second
        // always asks for a new one.
        fetchIdToken(retried, [weakSelf, make, onDone, failed, retried](std::string token) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // Also reached when the renewal failed; failed then runs in place of onDone.
            if (token.empty()) {
                failed({"not signed in"});
                return;
            }
            // Sending uses the request up, so make builds a new one for each try, with the current
            // token in its header.
            WebRequest request = make();
            request.header("Authorization", "Bearer " + token);
            self->send(std::move(request), [make, onDone, failed, retried](Impl& self, const WebResponse& r) {
                // A second 401 goes to onDone like other failures, which limits this to one retry.
                if (r.m_Status == 401 && !retried) {
                    self.authorized(make, onDone, failed, true);
                    return;
                }
                onDone(self, r);
            });
        });
    }

    void signIn(WebRequest request, AuthCallback done, const std::string& what, bool anonymous) {
        send(std::move(request), [done, what, anonymous](Impl& self, const WebResponse& r) {
            // A failed attempt leaves the previous sign-in in force.
            if (!r.ok()) {
                done({firstError(r, what)});
                return;
            }
            // A new account replaces the kept one entirely.
            auto previous = std::move(self.m_User);
            // The empty uid tells adoptTokens to keep this user and its anonymous flag, and the
            // previous providers are gone.
            self.m_User = AuthUser{{}, anonymous, {}};
            if (!self.adoptTokens(r)) {
                // adoptTokens has not touched the tokens when it returns false, so putting the
                // user back restores the whole session.
                self.m_User = std::move(previous);
                done({"the " + what + " answer is incomplete"});
                return;
            }
            // A renewal still running belongs to the previous sign-in: its answer is ignored, and whoever
            // waits for a token gets the new one.
            ++self.m_Generation;
            self.m_Refreshing = false;
            self.persist();
            auto waiters = std::move(self.m_TokenWaiters);
            self.m_TokenWaiters.clear();
            for (auto& waiter : waiters) {
                waiter(self.m_IdToken);
            }
            done({});
        });
    }

    Value credentialBody(const Credential& credential) const {
        Value body{{"credential", credential.m_Token}};
        // Optional values are left out of the body when empty, not sent as empty strings.
        if (!credential.m_RawNonce.empty()) {
            body["rawNonce"] = credential.m_RawNonce;
        }
        if (!credential.m_AccessToken.empty()) {
            body["accessToken"] = credential.m_AccessToken;
        }
        return body;
    }
};

HttpAuthService::HttpAuthService(engine::net::WebClient& client, Settings settings)
    : m_Impl(std::make_shared<Impl>(client, std::move(settings))) {}

HttpAuthService::~HttpAuthService() = default;

std::filesystem::path HttpAuthService::sessionFile() const {
    return m_Impl->sessionFile();
}

// Answers inside the call from the setting alone; no request is made.
void HttpAuthService::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    done(m_Impl->m_Settings.m_DependenciesAvailable ? DependencyStatus::Available
                                                    : DependencyStatus::Unavailable);
}

// The reference follows the live user and changes with sign-in, reload and sign-out. Copy it to
// keep a value.
const std::optional<AuthUser>& HttpAuthService::currentUser() const {
    return m_Impl->m_User;
}

void HttpAuthService::reloadUser(AuthCallback done) {
    if (!m_Impl->m_User) {
        done({"no user is signed in"});
        return;
    }
    const std::string url = m_Impl->m_Settings.m_BaseUrl + "/auth/user";
    // Taken before a token is fetched, so a sign-in or sign-out during that wait is noticed as
    // well.
    const int generation = m_Impl->m_Generation;
    m_Impl->authorized([url] { return WebRequest::get(url); },
                       [done, generation](Impl& self, const WebResponse& r) {
                           if (!r.ok()) {
                               done({firstError(r, "user reload")});
                               return;
                           }
                           auto value = engine::json::parse(r.text(), "user answer");
                           AuthUser user;
                           // The answer must belong to the same session and the same uid;
                           // otherwise it could overwrite a user who signed in meanwhile.
                           if (generation != self.m_Generation || !self.m_User || !value ||
                               !value->is_object() || !readUser(*value, user) ||
                               user.m_Uid != self.m_User->m_Uid) {
                               done({"the user answer does not match the signed-in user"});
                               return;
                           }
                           self.m_User = std::move(user);
                           self.persist();
                           done({});
                       },
                       done);
}

void HttpAuthService::signInAnonymously(AuthCallback done) {
    m_Impl->signIn(m_Impl->post("/auth/anonymous", Value::object()), std::move(done), "anonymous sign-in",
                   true);
}

// Works while somebody is signed in: that user stays until a complete answer arrives and is then
// replaced.
void HttpAuthService::signInWithCredential(const Credential& credential, AuthCallback done) {
    if (!validProvider(credential.m_ProviderId) || credential.m_Token.empty()) {
        done({"invalid credential"});
        return;
    }
    m_Impl->signIn(
        m_Impl->post("/auth/signin/" + credential.m_ProviderId, m_Impl->credentialBody(credential)),
        std::move(done), "sign-in with " + credential.m_ProviderId, false);
}

void HttpAuthService::linkWithCredential(const Credential& credential, AuthCallback done) {
    if (!m_Impl->m_User) {
        done({"no user is signed in"});
        return;
    }
    if (!validProvider(credential.m_ProviderId) || credential.m_Token.empty()) {
        done({"invalid credential"});
        return;
    }
    // Copies, because the caller's credential may be gone by the time the request is built or
    // answered.
    const std::string path = "/auth/link/" + credential.m_ProviderId;
    const Value body = m_Impl->credentialBody(credential);
    const std::string providerId = credential.m_ProviderId;
    // The lambda below can wait in m_TokenWaiters, inside Impl itself. A shared_ptr there would
    // let Impl keep itself alive.
    std::weak_ptr<Impl> weakImpl = m_Impl;
    m_Impl->authorized(
        [weakImpl, path, body] {
            auto impl = weakImpl.lock();
            return impl ? impl->post(path, body) : WebRequest{};
        },
        [done, providerId](Impl& self, const WebResponse& r) {
            if (!r.ok()) {
                done({firstError(r, "link with " + providerId)});
                return;
            }
            if (!self.m_User) {
                done({"signed out meanwhile"});
                return;
            }
            auto value = engine::json::parse(r.text(), "link answer");
            // Starts from the current user, so what the answer leaves out keeps its value.
            AuthUser user = *self.m_User;
            // A matching user in the answer is taken over. Otherwise the success status is enough
            // and the provider is added unless listed: "google" linked with "apple" gives both,
            // and linking "apple" again adds nothing.
            if (value && value->is_object() && readUser(*value, user) && user.m_Uid == self.m_User->m_Uid) {
                self.m_User = user;
            } else if (std::none_of(self.m_User->m_Providers.begin(), self.m_User->m_Providers.end(),
                                    [&](const auto& e) { return e.m_ProviderId == providerId; })) {
                self.m_User->m_Providers.push_back({providerId});
            }
            // A linked account counts as no longer anonymous, whatever the answer says.
            self.m_User->m_IsAnonymous = false;
            self.persist();
            done({});
        },
        done);
}

void HttpAuthService::signOut() {
    // The service revokes this device's refresh token; its answer changes nothing here, the local sign-in is
    // gone at once. Without a current id token one is fetched first, with the refresh token about to be
    // dropped.
    auto revoke = [](Impl& self, const std::string& idToken) {
        WebRequest request = self.post("/auth/signout", Value::object());
        request.header("Authorization", "Bearer " + idToken);
        self.send(std::move(request), [](Impl&, const WebResponse&) {});
    };
    // Both requests must be built before clearSession below, which empties the two tokens they
    // need.
    if (!m_Impl->m_IdToken.empty() && m_Impl->m_Settings.m_Clock() < m_Impl->m_RenewAt) {
        revoke(*m_Impl, m_Impl->m_IdToken);
    } else if (!m_Impl->m_RefreshToken.empty()) {
        // Sent directly and not through fetchIdToken, whose answer would be ignored after the
        // generation change. The tokens received here serve the sign-out request only and are not
        // stored.
        m_Impl->send(m_Impl->post("/auth/token", Value{{"refreshToken", m_Impl->m_RefreshToken}}),
                     [revoke](Impl& self, const WebResponse& r) {
                         auto value = r.ok() ? engine::json::parse(r.text(), "token answer") : std::nullopt;
                         std::string idToken;
                         if (value && value->is_object()) {
                             fields::read(*value, "idToken", idToken);
                         }
                         if (!idToken.empty()) {
                             revoke(self, idToken);
                         }
                     });
    }
    // Also gives callers still waiting for a token an empty one, and removes the session file.
    m_Impl->clearSession();
}

// Outside callers share the queue with this class's own requests, so together they cause one
// renewal at a time.
void HttpAuthService::fetchIdToken(bool forceRefresh, std::function<void(std::string)> done) {
    m_Impl->fetchIdToken(forceRefresh, std::move(done));
}

}  // namespace sdk
