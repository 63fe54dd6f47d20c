// The only translation unit that sees Asio and Beast: they are heavy to compile, and nothing
// else in the server needs them.
#include "account_server/HttpFront.h"

#include "platform/runtime/Log.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <mutex>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unordered_map>

namespace account_server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = beast::error_code;

namespace {

// What a refused connection may still send before it is closed: enough for the client to
// finish writing a small request and read the refusal, too little to cost anything.
constexpr std::size_t kMaxDrainBytes = 256 * 1024;
constexpr auto kMaxDrainTime = std::chrono::seconds(2);
// How long to wait before accepting again when the process is out of descriptors.
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);
// Descriptors kept for everything but connections: the database, the log, the outbox.
constexpr std::size_t kFilesBesideConnections = 256;

// Raises the soft open-file limit to the hard one; the limit now in force.
std::size_t RaiseOpenFileLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
    {
        return 1024;
    }
    if (limit.rlim_cur < limit.rlim_max)
    {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
        {
            limit = raised;
        }
    }
    return limit.rlim_cur == RLIM_INFINITY ? std::size_t { 1 } << 20
                                           : static_cast<std::size_t>(limit.rlim_cur);
}

// Takes the oldest error of this thread's OpenSSL queue and drops the rest, so that a later
// failure does not report a stale one. A code of 0 means the queue was empty.
std::string OpenSslError()
{
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof(text));
    ERR_clear_error();
    return code != 0 ? std::string(text) : std::string("unknown error");
}

constexpr const char* kTls12Suites = "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                     "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                     "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305:"
                                     "DHE-RSA-AES128-GCM-SHA256:DHE-RSA-AES256-GCM-SHA384";

// Loads the pair into the context; TLS 1.2 at least, no compression, no renegotiation.
engine::Status SetUpTls(asio::ssl::context& context, const FrontSettings& settings)
{
    SSL_CTX* native = context.native_handle();
    if (SSL_CTX_use_certificate_chain_file(native, settings.certificateFile.c_str()) != 1)
    {
        return engine::Status::Fail("cannot load the certificate " + settings.certificateFile + ": " +
                                    OpenSslError());
    }
    if (SSL_CTX_use_PrivateKey_file(native, settings.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
    {
        return engine::Status::Fail("cannot load the key " + settings.keyFile + ": " + OpenSslError());
    }
    if (SSL_CTX_check_private_key(native) != 1)
    {
        return engine::Status::Fail("the key " + settings.keyFile + " does not belong to the certificate");
    }
    SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
    SSL_CTX_set_options(native,
                        SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    // TLS 1.2 with forward-secret AEAD suites only: no CBC, no SHA-1 MAC, no static RSA key
    // exchange. TLS 1.3 has nothing else.
    if (SSL_CTX_set_cipher_list(native, kTls12Suites) != 1)
    {
        return engine::Status::Fail("cannot set the TLS 1.2 cipher suites: " + OpenSslError());
    }
    return engine::Status::Ok();
}

// Turns an IPv4-mapped IPv6 address into plain IPv4. A dual-stack socket reports IPv4 clients in
// the mapped form, which would neither equal a proxy configured as IPv4 nor count as the same
// peer.
asio::ip::address Plain(const asio::ip::address& address)
{
    if (address.is_v6() && address.to_v6().is_v4_mapped())
    {
        return address.to_v6().to_v4();
    }
    return address;
}

// The result borrows the memory of `text` and is valid only as long as that is.
std::string_view View(beast::string_view text)
{
    return std::string_view(text.data(), text.size());
}

// Strips spaces and tabs, the optional white space HTTP allows around a header value. Text of
// nothing else gives an empty string.
std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

struct HttpFront::Impl
{
    // The pools read the member `settings`, since `s` is already moved from; this works because
    // settings is declared before them.
    Impl(FrontSettings s, FrontHandlers h)
        : settings(std::move(s)), handlers(std::move(h)),
          storePool(static_cast<std::size_t>(settings.storeThreads)),
          hashPool(static_cast<std::size_t>(settings.hashThreads))
    {}

    void Accept();
    void Accepted(tcp::socket socket);
    // Counts a connection from `address` in, unless the address is at its cap or the room left
    // is kept for others; the key to give back to Release, or empty when refused.
    std::optional<std::string> Admit(const tcp::socket& socket);
    void Release(const std::string& key);
    std::string PeerOf(const tcp::socket& socket, const http::request<http::string_body>& request) const;

    // Declared first so that they outlive the connections the I/O context destroys last.
    std::atomic<std::size_t> connections { 0 };
    std::atomic<bool> stopping { false };
    std::mutex addressesMutex;
    // Open connections by client address; trusted proxies are not counted.
    std::unordered_map<std::string, std::size_t> perAddress;
    FrontSettings settings;
    FrontHandlers handlers;
    std::vector<asio::ip::address> trustedProxies;
    asio::io_context io;
    // Empty means plain HTTP; Accepted picks the connection type by it.
    std::optional<asio::ssl::context> tls;
    // On a strand of its own, so that Stop can close it from outside the I/O threads.
    tcp::acceptor acceptor { asio::make_strand(io) };
    // Shares the acceptor's strand, so a retry never runs alongside an accept handler or the close
    // in Stop.
    asio::steady_timer acceptRetry { acceptor.get_executor() };
    // Two pools, so that a queue of requests on the Hash lane does not take the threads the others
    // need.
    asio::thread_pool storePool;
    asio::thread_pool hashPool;
    std::vector<std::thread> ioThreads;
    int port { 0 };
    std::mutex stopMutex;
    bool stopped { false };
};

namespace {

// One client connection, plain or TLS: handshake, then requests one at a time, each read whole
// under its deadline and limits, answered on a pool and written back.
template <class Stream> class Connection : public std::enable_shared_from_this<Connection<Stream>>
{
public:
    // Picks the handshake and the way of closing at compile time, so the plain version never names
    // TLS calls its stream lacks.
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

    // `address` is the key Admit counted the connection under.
    template <class... StreamArgs>
    Connection(HttpFront::Impl& front, std::string address, StreamArgs&&... streamArgs)
        : m_front(front), m_address(std::move(address)), m_stream(std::forward<StreamArgs>(streamArgs)...),
          m_buffer(front.settings.limits.maxHeaderBytes + front.settings.limits.maxBodyBytes)
    {
        ++m_front.connections;
    }
    ~Connection()
    {
        --m_front.connections;
        m_front.Release(m_address);
    }

    // Call once, on an object already held by a shared_ptr. Each pending operation holds a
    // reference through `self`; a handler that starts nothing new drops the last one, which
    // destroys the connection and closes its socket.
    void Start()
    {
        if constexpr (kTls)
        {
            // The deadline set here covers the whole handshake, however many reads and writes it
            // takes.
            Socket().expires_after(Limits().handshakeDeadline);
            m_stream.async_handshake(asio::ssl::stream_base::server,
                                     [self = this->shared_from_this()](const ErrorCode& error) {
                                         if (!error)
                                         {
                                             self->WaitForRequest();
                                         }
                                     });
        }
        else
        {
            WaitForRequest();
        }
    }

private:
    const FrontLimits& Limits() const { return m_front.settings.limits; }
    beast::tcp_stream& Socket() { return beast::get_lowest_layer(m_stream); }

    // Idle until the first byte of the next request; the request's own deadline starts there.
    void WaitForRequest()
    {
        if (m_front.stopping)
        {
            return;
        }
        // Bytes left from the last read belong to a pipelined request. Waiting for more first
        // could run into the idle timeout with a complete request already in the buffer.
        if (m_buffer.size() > 0)
        {
            ReadHeader();
            return;
        }
        Socket().expires_after(Limits().idleTimeout);
        m_stream.async_read_some(m_buffer.prepare(1024),
                                 [self = this->shared_from_this()](const ErrorCode& error, std::size_t read) {
                                     if (error)
                                     {
                                         return;
                                     }
                                     self->m_buffer.commit(read);
                                     self->ReadHeader();
                                 });
    }

    void ReadHeader()
    {
        // A parser serves one message only, so each request gets a new one. Its limits must be set
        // before reading starts.
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(Limits().maxHeaderBytes));
        m_parser->body_limit(Limits().maxBodyBytes);
        // One deadline for the whole request: it is not set again before the body.
        Socket().expires_after(Limits().requestDeadline);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = this->shared_from_this()](const ErrorCode& error, std::size_t) {
                                    self->HeaderRead(error);
                                });
    }

    void HeaderRead(const ErrorCode& error)
    {
        if (error)
        {
            ReadFailed(error);
            return;
        }
        // Each field line counts, repeated names included; the fields are a list without a size,
        // hence the walk from begin to end.
        const auto& request = m_parser->get();
        if (static_cast<std::size_t>(std::distance(request.begin(), request.end())) >
            Limits().maxHeaderFields)
        {
            Refuse(431, "too many header fields");
            return;
        }
        // Nothing is ever inflated: a small compressed body must not become a large one here.
        if (request.find(http::field::content_encoding) != request.end())
        {
            Refuse(415, "bodies with a Content-Encoding are not accepted");
            return;
        }
        // "chunked" alone passes in any letter case; "gzip, chunked" is refused.
        const auto coding = request.find(http::field::transfer_encoding);
        if (coding != request.end() && !beast::iequals(Trimmed(View(coding->value())), "chunked"))
        {
            Refuse(415, "transfer codings other than chunked are not accepted");
            return;
        }
        // A request without a body is complete once its header is read.
        if (m_parser->is_done())
        {
            Dispatch();
            return;
        }
        // Such a client may hold its body back until it sees the interim reply, so that is written
        // before the body is read. Requests refused above never get it and need not send the body.
        if (beast::iequals(request[http::field::expect], "100-continue"))
        {
            // Kept in a member, because async_write only refers to the message and it must live
            // until the handler runs.
            m_continue.emplace(http::status::continue_, request.version());
            http::async_write(m_stream, *m_continue,
                              [self = this->shared_from_this()](const ErrorCode& failed, std::size_t) {
                                  if (!failed)
                                  {
                                      self->ReadBody();
                                  }
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody()
    {
        // Continues with the same parser and buffer, so body bytes that came with the header are
        // used first.
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = this->shared_from_this()](const ErrorCode& error, std::size_t) {
                             if (error)
                             {
                                 self->ReadFailed(error);
                                 return;
                             }
                             self->Dispatch();
                         });
    }

    // A request that broke a limit or the syntax is refused; a vanished or too slow client is
    // simply let go.
    void ReadFailed(const ErrorCode& error)
    {
        // Each refusal ends in Write, which sets a new deadline. Errors that match no branch, such
        // as a timeout or a reset, start nothing, and the connection goes away with its last
        // reference.
        if (error == http::error::header_limit)
        {
            Refuse(431, "the request's header is too large");
        }
        else if (error == http::error::body_limit || error == http::error::buffer_overflow)
        {
            Refuse(413, "the request is too large");
        }
        else if (error.category() == http::make_error_code(http::error::header_limit).category() &&
                 error != http::error::end_of_stream && error != http::error::partial_message)
        {
            Refuse(400, "the request is malformed");
        }
    }

    // Holds what is known even if the header was only partly read; Dispatch adds the content type
    // and body for complete requests.
    HttpRequest Described() const
    {
        HttpRequest described;
        if (m_parser)
        {
            const auto& request = m_parser->get();
            described.method = std::string(request.method_string());
            described.target = std::string(request.target());
        }
        described.peer = m_peer;
        return described;
    }

    void Dispatch()
    {
        if (m_front.stopping)
        {
            return;
        }
        auto& request = m_parser->get();
        m_peer = m_front.PeerOf(Socket().socket(), request);
        HttpRequest described = Described();
        described.contentType = std::string(request[http::field::content_type]);
        described.authorization = std::string(request[http::field::authorization]);
        described.body = std::move(request.body());
        m_keepAlive = request.keep_alive();
        const Lane lane = m_front.handlers.lane(described);
        auto& pool = lane == Lane::Hash ? m_front.hashPool : m_front.storePool;
        asio::post(pool, [self = this->shared_from_this(), described = std::move(described)]() mutable {
            HttpReply reply;
            try
            {
                reply = self->m_front.handlers.answer(described);
            }
            catch (const std::exception& e)
            {
                engine::Log::Error("account server: " + std::string(e.what()));
                reply = self->m_front.handlers.refuse(described, 500, "the server failed");
            }
            asio::post(self->m_stream.get_executor(), [self, reply = std::move(reply)]() mutable {
                self->Write(std::move(reply), self->m_keepAlive);
            });
        });
    }

    void Refuse(int status, const std::string& reason)
    {
        // A request refused before the connection's first Dispatch has no peer yet. The empty
        // request stands in when there is no parser to take a header from.
        if (m_peer.empty())
        {
            m_peer = m_front.PeerOf(Socket().socket(),
                                    m_parser ? m_parser->get() : http::request<http::string_body>());
        }
        // Never kept alive: the rest of the refused request may still be on its way and would be
        // read as the start of the next one.
        Write(m_front.handlers.refuse(Described(), status, reason), false);
    }

    void Write(HttpReply reply, bool keepAlive)
    {
        keepAlive = keepAlive && !m_front.stopping;
        m_reply.emplace(static_cast<http::status>(reply.status), 11);
        m_reply->set(http::field::content_type, "application/json; charset=utf-8");
        if (reply.retryAfterSeconds > 0)
        {
            m_reply->set(http::field::retry_after, std::to_string(reply.retryAfterSeconds));
        }
        if (reply.status == 401)
        {
            m_reply->set(http::field::www_authenticate, "Bearer");
        }
        m_reply->keep_alive(keepAlive);
        m_reply->body() = std::move(reply.body);
        m_reply->prepare_payload();
        Socket().expires_after(Limits().writeDeadline);
        http::async_write(m_stream, *m_reply,
                          [self = this->shared_from_this(), keepAlive](const ErrorCode& error, std::size_t) {
                              self->m_reply.reset();
                              if (error)
                              {
                                  return;
                              }
                              if (keepAlive)
                              {
                                  self->WaitForRequest();
                              }
                              else
                              {
                                  self->Finish();
                              }
                          });
    }

    // Ends the connection so that the client still reads the last reply: the sending side is
    // shut, and what the client was still sending is read and dropped, up to a bound, before
    // the socket closes (closing with unread data would reset the connection and lose the reply).
    void Finish()
    {
        if constexpr (kTls)
        {
            // Bounds the TLS goodbye: async_shutdown sends close_notify and waits for the
            // client's, and the socket is closed whether or not that arrives.
            Socket().expires_after(kMaxDrainTime);
            m_stream.async_shutdown(
                [self = this->shared_from_this()](const ErrorCode&) { self->Socket().close(); });
        }
        else
        {
            ErrorCode ignored;
            Socket().socket().shutdown(tcp::socket::shutdown_send, ignored);
            Socket().expires_after(kMaxDrainTime);
            Drain();
        }
    }

    // Reads and discards until the client closes, the deadline set in Finish passes or the byte
    // bound is crossed. The deadline is not renewed between reads. With full 4096-byte reads, 64
    // of them reach exactly 262144 bytes and the 65th ends it.
    void Drain()
    {
        m_stream.async_read_some(asio::buffer(m_drain),
                                 [self = this->shared_from_this()](const ErrorCode& error, std::size_t read) {
                                     self->m_drained += read;
                                     if (error || self->m_drained > kMaxDrainBytes)
                                     {
                                         self->Socket().close();
                                         return;
                                     }
                                     self->Drain();
                                 });
    }

    HttpFront::Impl& m_front;
    std::string m_address;
    Stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::optional<http::response<http::empty_body>> m_continue;
    std::optional<http::response<http::string_body>> m_reply;
    std::string m_peer;
    bool m_keepAlive { false };
    std::array<char, 4096> m_drain {};
    std::size_t m_drained { 0 };
};

} // namespace

// Gives the address a request is counted under: the socket's peer, or the client named by a
// trusted proxy. From any other peer X-Forwarded-For is ignored, since a client can write what it
// likes there.
std::string HttpFront::Impl::PeerOf(const tcp::socket& socket,
                                    const http::request<http::string_body>& request) const
{
    ErrorCode error;
    const auto endpoint = socket.remote_endpoint(error);
    // The client may have disconnected already, and then the socket no longer knows its address.
    if (error)
    {
        return "unknown";
    }
    const asio::ip::address peer = Plain(endpoint.address());
    const bool trusted =
        std::find(trustedProxies.begin(), trustedProxies.end(), peer) != trustedProxies.end();
    const auto forwarded = request.find("X-Forwarded-For");
    if (trusted && forwarded != request.end())
    {
        // The proxy appends the address it saw; anything before it came from the client.
        const std::string_view list = View(forwarded->value());
        // For a header value of "a, b" this takes "b"; without a comma the whole value is used.
        const auto comma = list.rfind(',');
        const std::string last = Trimmed(comma == std::string_view::npos ? list : list.substr(comma + 1));
        const auto client = asio::ip::make_address(last, error);
        // An entry that is not an IP address falls through to the proxy's own address.
        if (!error)
        {
            return Plain(client).to_string();
        }
    }
    return peer.to_string();
}

// Keeps one accept pending: the handler starts the next one after handing its socket on. Start
// makes the first call before any I/O thread runs; later ones come from the acceptor's strand.
void HttpFront::Impl::Accept()
{
    // Every connection gets a strand of its own, so its handlers never overlap although several
    // threads run the I/O context.
    acceptor.async_accept(asio::make_strand(io), [this](const ErrorCode& error, tcp::socket socket) {
        // An accept may have succeeded just before Stop closed the acceptor, so is_open is checked
        // too. Returning without a new accept ends the loop.
        if (error == asio::error::operation_aborted || !acceptor.is_open())
        {
            return;
        }
        if (error)
        {
            // Out of descriptors, most likely: the waiting connections stay in the backlog.
            acceptRetry.expires_after(kAcceptRetry);
            // `waited` is set when Stop cancels the timer, and accepting must not resume then.
            acceptRetry.async_wait([this](const ErrorCode& waited) {
                if (!waited)
                {
                    Accept();
                }
            });
            return;
        }
        Accepted(std::move(socket));
        Accept();
    });
}

std::optional<std::string> HttpFront::Impl::Admit(const tcp::socket& socket)
{
    ErrorCode error;
    const auto endpoint = socket.remote_endpoint(error);
    if (error)
    {
        return std::nullopt;
    }
    const asio::ip::address address = Plain(endpoint.address());
    const std::size_t cap = settings.limits.maxConnectionsPerAddress;
    if (cap == 0 || std::find(trustedProxies.begin(), trustedProxies.end(), address) != trustedProxies.end())
    {
        return std::string();
    }
    std::string key = address.to_string();
    std::lock_guard lock(addressesMutex);
    std::size_t& open = perAddress[key];
    const std::size_t kept = settings.limits.maxConnections - settings.limits.maxConnections / 10;
    if (open >= cap || (open > 0 && connections >= kept))
    {
        if (open == 0)
        {
            perAddress.erase(key);
        }
        return std::nullopt;
    }
    ++open;
    return key;
}

void HttpFront::Impl::Release(const std::string& key)
{
    if (key.empty())
    {
        return;
    }
    std::lock_guard lock(addressesMutex);
    const auto found = perAddress.find(key);
    if (found != perAddress.end() && --found->second == 0)
    {
        perAddress.erase(found);
    }
}

void HttpFront::Impl::Accepted(tcp::socket socket)
{
    if (connections >= settings.limits.maxConnections || stopping)
    {
        return;
    }
    std::optional<std::string> admitted = Admit(socket);
    if (!admitted)
    {
        // Closed at once: one address cannot take the connections everyone else needs.
        return;
    }
    ErrorCode ignored;
    // Replies go out in one write, but the client's delayed acknowledgement must not hold them.
    socket.set_option(tcp::no_delay(true), ignored);
    if (tls)
    {
        std::make_shared<Connection<beast::ssl_stream<beast::tcp_stream>>>(*this, std::move(*admitted),
                                                                           std::move(socket), *tls)
            ->Start();
    }
    else
    {
        std::make_shared<Connection<beast::tcp_stream>>(*this, std::move(*admitted), std::move(socket))
            ->Start();
    }
}

HttpFront::HttpFront(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// The threads use m_impl, so they must be joined before it is destroyed.
HttpFront::~HttpFront()
{
    Stop();
}

engine::Result<std::unique_ptr<HttpFront>> HttpFront::Start(FrontSettings settings, FrontHandlers handlers)
{
    using Started = engine::Result<std::unique_ptr<HttpFront>>;
    // Every connection is a descriptor: the soft limit (often 1024) would cap the server far
    // below its own limits, so it is raised to the hard one, and the connections kept within it.
    const std::size_t files = RaiseOpenFileLimit();
    if (files < settings.limits.maxConnections + kFilesBesideConnections)
    {
        settings.limits.maxConnections =
            files > 2 * kFilesBesideConnections ? files - kFilesBesideConnections : files / 2;
        engine::Log::Warning("the open-file limit of " + std::to_string(files) + " allows " +
                             std::to_string(settings.limits.maxConnections) + " connections at once");
    }
    auto impl = std::make_unique<Impl>(std::move(settings), std::move(handlers));
    const FrontSettings& s = impl->settings;
    for (const std::string& proxy : s.trustedProxies)
    {
        ErrorCode error;
        const auto address = asio::ip::make_address(proxy, error);
        if (error)
        {
            return Started::Fail("a trusted proxy must be an IP address, not " + proxy);
        }
        impl->trustedProxies.push_back(Plain(address));
    }
    if (!s.certificateFile.empty())
    {
        impl->tls.emplace(asio::ssl::context::tls_server);
        const auto loaded = SetUpTls(*impl->tls, s);
        if (!loaded)
        {
            return loaded.Propagate();
        }
    }
    const std::string where = "cannot listen on " + s.host + " port " + std::to_string(s.port);
    ErrorCode error;
    tcp::resolver resolver(impl->io);
    const auto found = resolver.resolve(s.host, std::to_string(s.port), tcp::resolver::passive, error);
    if (error || found.empty())
    {
        return Started::Fail(where + ": " + (error ? error.message() : "no address"));
    }
    const tcp::endpoint endpoint = found.begin()->endpoint();
    tcp::acceptor& acceptor = impl->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error)
    {
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
    }
    if (!error)
    {
        acceptor.bind(endpoint, error);
    }
    if (!error)
    {
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error)
    {
        return Started::Fail(where + ": " + error.message());
    }
    impl->port = acceptor.local_endpoint().port();
    impl->Accept();
    for (int i = 0; i < std::max(1, s.ioThreads); ++i)
    {
        impl->ioThreads.emplace_back([io = &impl->io] { io->run(); });
    }
    return Started::Ok(std::unique_ptr<HttpFront>(new HttpFront(std::move(impl))));
}

int HttpFront::Port() const
{
    return m_impl->port;
}

// May be called repeatedly. The lock is held to the end, so a second caller returns only once
// everything has stopped. Must not be called from a handler, as it would then wait for its own
// thread.
void HttpFront::Stop()
{
    Impl& impl = *m_impl;
    std::lock_guard lock(impl.stopMutex);
    if (impl.stopped)
    {
        return;
    }
    impl.stopped = true;
    impl.stopping = true;
    // Posted, because the acceptor and its timer may only be touched on their strand while the I/O
    // threads run.
    asio::post(impl.acceptor.get_executor(), [&impl] {
        ErrorCode ignored;
        impl.acceptor.close(ignored);
        impl.acceptRetry.cancel();
    });
    // No request is handed on from here; the ones already handed on are answered.
    impl.storePool.join();
    impl.hashPool.join();
    // Comes after both joins, since the pools' tasks post their replies to this context. It makes
    // run() return in each I/O thread, even with idle connections still open, so that the joins
    // below finish.
    impl.io.stop();
    for (std::thread& thread : impl.ioThreads)
    {
        thread.join();
    }
}

} // namespace account_server
