/*
 * Tests HttpClient against a FakeHttpServer on the loopback interface. Each test sets a handler
 * that shapes the reply, runs a request through the client, then checks what the server recorded
 * or which error the client raised. The fixture starts the server in SetUp, so url() can build
 * absolute addresses from its base URL. A parameterised suite maps scripted replies and addresses
 * to three error kinds and a phrase each message must contain. The later tests rely on the
 * client's wait keeping the event loop running, so timers, nested requests, modal loops and
 * cancellation all happen inside a pending get.
 */
#include "Engine/errors.h"
#include "service/http_client.h"
#include "support/service_fake_server.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSemaphore>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using Reply = FakeHttpServer::Reply;

class HttpClientTest : public ::testing::Test
{
public:
    // listen runs before every test body, so baseUrl already holds the bound port the first time
    // url is used.
    void SetUp() override { server.listen(); }
    // Appends a path that begins with a slash to the server's base URL; the path is passed
    // unchanged, so percent escapes in it reach the request target as written.
    kstring url(const char *path) const { return (server.baseUrl() + path).toStdString(); }

    FakeHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, GetSendsHeadersAndReturnsTheBodyByteForByte)
{
    // The body mixes CR LF, a bare CR, a bare LF, a two-byte UTF-8 sequence and a lone 0xFF byte,
    // so any line-ending conversion or text decoding in the client would break the byte comparison
    // below.
    const QByteArray body("<a>\r\nline\rnext\n\xC3\xA9\xFF</a>");
    server.setHandler([&](const auto &) { return Reply{200, body, {}, false}; });
    client.setUserAgent("StrikoraKey 0.1.7");

    // The escaped & and + in the query check that the client neither decodes nor re-encodes the
    // target.
    const kstring text = client.get(url("/Common/x.asp?a=%26b&c=%2B"));

    EXPECT_EQ(std::string(text), body.toStdString());
    ASSERT_EQ(server.requests.size(), 1);
    const auto &request = server.requests[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/Common/x.asp?a=%26b&c=%2B");
    EXPECT_EQ(request.headers.value("user-agent"), "StrikoraKey 0.1.7");
    // Headers are looked up by lower-case name, so the check holds however the client spelled
    // them.
    EXPECT_EQ(request.headers.value("accept"), "text/html, */*");
}

TEST_F(HttpClientTest, PostSendsTheFieldsAsOneForm)
{
    // No handler is set, and the test expects an empty answer from the server's default reply.
    const kstring answer =
        client.postForm(url("/Common/search.asp"), {"outputType=XML", "teamName=a%26b", "x="});

    EXPECT_EQ(std::string(answer), "");
    ASSERT_EQ(server.requests.size(), 1);
    const auto &request = server.requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
    // Fields are joined with & in the given order, their own escapes are left as they are, and a
    // field with an empty value is kept.
    EXPECT_EQ(request.body, "outputType=XML&teamName=a%26b&x=");
}

TEST_F(HttpClientTest, CookiesSetByTheServerGoWithLaterRequests)
{
    server.setHandler([](const FakeHttpServer::Request &request) {
        // Only the login reply sets the cookie, so any cookie on a later request must come from
        // the client's own store.
        if (request.target.startsWith("/login"))
            return Reply{200, "ok", {"Set-Cookie: session=abc123; Path=/"}, false};
        return Reply{200, "ok", {}, false};
    });

    client.get(url("/login"));
    client.get(url("/Common/club.asp"));
    client.postForm(url("/Common/search.asp"), {"a=1"});

    ASSERT_EQ(server.requests.size(), 3);
    // The first request goes out before any cookie exists, so it must carry no cookie header at
    // all, not even an empty one.
    EXPECT_FALSE(server.requests[0].headers.contains("cookie"));
    EXPECT_EQ(server.requests[1].headers.value("cookie"), "session=abc123");
    // The POST shows that get and postForm share one cookie store.
    EXPECT_EQ(server.requests[2].headers.value("cookie"), "session=abc123");
}

// The exception type a failure case must end in; each catch clause in the test body checks against
// one of these.
enum class Failure { Socket, Http, TooLarge };

struct FailureCase
{
    const char *name;
    Reply reply;
    // Builds the address from the running fixture, so a case can use the live server's port, a
    // port with nothing listening, or a fixed string.
    std::function<kstring(HttpClientTest &)> address;
    Failure expected;
    // Matched as a substring of the caught error's message.
    const char *inMessage;
};

class HttpClientFailureTest : public HttpClientTest,
                              public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(HttpClientFailureTest, EndsInTheRightErrorKind)
{
    const FailureCase &failure = GetParam();
    // The case is captured by reference; GetParam's value outlives the test body, so the handler
    // can read it on every request.
    server.setHandler([&](const auto &) { return failure.reply; });
    // The small limits are the ones the cases' messages quote: 300 ms of silence, 1 second for the
    // whole answer, 1000 bytes.
    client.setTimeoutMs(300);
    client.setDeadlineMs(1000);
    client.setMaxResponseBytes(1000);

    // An exception of any other type escapes the try, and gtest reports it as a failure of this
    // test.
    try {
        client.get(failure.address(*this));
        ADD_FAILURE() << "no error raised";
    } catch (const EHttpError &error) {
        EXPECT_EQ(failure.expected, Failure::Http) << error.message();
        EXPECT_NE(error.message().find(failure.inMessage), std::string::npos) << error.message();
    } catch (const ESocketError &error) {
        EXPECT_EQ(failure.expected, Failure::Socket) << error.message();
        EXPECT_NE(error.message().find(failure.inMessage), std::string::npos) << error.message();
    } catch (const EResponseTooLarge &error) {
        EXPECT_EQ(failure.expected, Failure::TooLarge) << error.message();
        EXPECT_NE(error.message().find(failure.inMessage), std::string::npos) << error.message();
    }
}

// The query on the path lets the NoQueryShown case check that the message ends the path at
// "x.asp." with the query left out.
kstring servedPath(HttpClientTest &test)
{
    return test.url("/Common/x.asp?readonlypassword=secret");
}

kstring closedPort(HttpClientTest &)
{
    // Binding to port 0 lets the system pick a free port; closing the probe leaves that port with
    // nothing listening, so the connection is expected to be refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port) + "/Common/x.asp";
}

std::function<kstring(HttpClientTest &)> fixed(const char *address)
{
    // Only the pointer is captured, so the text must outlive the lambda; string literals do.
    return [address](HttpClientTest &) { return kstring(address); };
}

// The name generator turns each case's name into the test's suffix, for example
// EndsInTheRightErrorKind/Hung, so the names must stay valid identifiers and distinct.
INSTANTIATE_TEST_SUITE_P(
    Failures, HttpClientFailureTest,
    ::testing::Values(
        FailureCase{"NotFound", {404, "<e/>", {}, false}, servedPath, Failure::Http, "HTTP 404"},
        FailureCase{"ServerError", {500, "", {}, false}, servedPath, Failure::Http, "500"},
        // The code in the query is never shown to the user.
        FailureCase{"NoQueryShown", {500, "", {}, false}, servedPath, Failure::Http, "x.asp."},
        FailureCase{
            "Hung", {200, "", {}, true}, servedPath, Failure::Socket, "no answer within 300 ms"},
        FailureCase{"Oversized",
                    {200, QByteArray(5000, 'x'), {}, false},
                    servedPath,
                    Failure::TooLarge,
                    "exceeds 1000 bytes"},
        // Refused on its declared length, before the body arrives.
        FailureCase{"DeclaredOversized",
                    {200, "0123456789", {}, false, 0, 0, 1 << 30},
                    servedPath,
                    Failure::TooLarge,
                    "exceeds 1000 bytes"},
        FailureCase{"Chunked",
                    {200, "", {}, false, 0, 1 << 20},
                    servedPath,
                    Failure::TooLarge,
                    "exceeds 1000 bytes"},
        FailureCase{"Drip",
                    {200, QByteArray(100, 'd'), {}, false, 50},
                    servedPath,
                    Failure::Socket,
                    "no whole answer within 1 second"},
        FailureCase{"RedirectElsewhere",
                    {302, "", {"Location: http://127.0.0.1:9/Common/x.asp?code=1"}, false},
                    servedPath,
                    Failure::Http,
                    "redirected the request to http://127.0.0.1:9/Common/x.asp, which is not"},
        FailureCase{"Refused", {}, closedPort, Failure::Socket, "127.0.0.1:"},
        FailureCase{"RefusedSaysWhy", {}, closedPort, Failure::Socket, "refused the connection"},
        FailureCase{"LocalFile", {}, fixed("file:///etc/passwd"), Failure::Socket, "Not a web"},
        FailureCase{"NoHost", {}, fixed("/Common/default.asp"), Failure::Socket, "Not a web"}),
    [](const auto &info) { return std::string(info.param.name); });

// A hung server costs the time-out, no more; meanwhile timers fire and a handler can run a
// request of its own inside the wait.
TEST_F(HttpClientTest, WindowEventsAndNestedRequestsRunWhileARequestWaits)
{
    // Only /hang gets the hanging reply; /quick is answered at once with "inner".
    server.setHandler([](const FakeHttpServer::Request &request) {
        return Reply{200, "inner", {}, request.target == "/hang"};
    });
    client.setTimeoutMs(700);
    kstring nested;
    // Fires 50 ms into the outer wait, so the nested get runs on the same client while the outer
    // one is still pending.
    QTimer::singleShot(50, [&] { nested = client.get(url("/quick")); });

    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(client.get(url("/hang")), ESocketError);

    // The lower bound of 650 rather than 700 leaves room for timer granularity; the 5000 ms upper
    // bound shows the hang cost about the time-out and not the test's full run.
    EXPECT_GE(clock.elapsed(), 650);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(std::string(nested), "inner");
}

// A message box or a login dialog opened inside the wait may run past the time-out; a reply
// that finished meanwhile is an answer, not a time-out.
TEST_F(HttpClientTest, AReplyThatFinishedDuringALongModalLoopIsAnAnswer)
{
    server.setHandler([](const auto &) { return Reply{200, "done", {}, false}; });
    client.setTimeoutMs(300);
    client.setDeadlineMs(600); // past both while the modal loop runs
    // The zero-delay timer starts a nested event loop as soon as get begins waiting; it runs for
    // 900 ms, past both limits, while the reply has already finished, and get must still return
    // the body.
    QTimer::singleShot(0, [] {
        QEventLoop modal;
        QTimer::singleShot(900, &modal, &QEventLoop::quit);
        modal.exec();
    });

    EXPECT_EQ(std::string(client.get(url("/Common/x.asp"))), "done");
}

// The limit is on silence: an answer that keeps moving is never cut, however long it takes.
TEST_F(HttpClientTest, ASlowAnswerThatKeepsMovingOutlastsTheTimeOut)
{
    const QByteArray body("0123456789abcdef");
    // With the reply paced by 60, the 16-byte body takes well over 600 ms to arrive, as the
    // elapsed check below requires, while the gaps stay under the 300 ms time-out.
    server.setHandler([&](const auto &) { return Reply{200, body, {}, false, 60}; });
    client.setTimeoutMs(300);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(std::string(client.get(url("/Common/x.asp"))), body.toStdString());
    EXPECT_GT(clock.elapsed(), 600); // well past the time-out
}

// A redirect within the server is followed; one to another server is not, so neither the
// session's cookie nor anything else reaches it.
TEST_F(HttpClientTest, RedirectsStayOnTheSameServer)
{
    // A second server whose request list must stay empty; its address is what the catch-all branch
    // redirects to.
    FakeHttpServer elsewhere;
    elsewhere.listen();
    server.setHandler([&](const FakeHttpServer::Request &request) -> Reply {
        if (request.target == "/login")
            return {200, "in", {"Set-Cookie: session=abc123; Path=/"}, false};
        if (request.target == "/here")
            return {302, "", {"Location: /there"}, false};
        if (request.target == "/there")
            return {200, "arrived", {}, false};
        // Every other target, /away here, is sent to the other server.
        return {302, "", {"Location: " + elsewhere.baseUrl() + "/steal"}, false};
    });
    // Logging in first puts a cookie in the store, so a followed cross-server redirect would carry
    // it away.
    client.get(url("/login"));

    EXPECT_EQ(std::string(client.get(url("/here"))), "arrived");
    EXPECT_THROW(client.get(url("/away")), EHttpError);
    EXPECT_TRUE(elsewhere.requests.isEmpty());
}

// The user ends a request that waits: it raises ECancel at once.
TEST_F(HttpClientTest, CancellingEndsEveryWaitingRequest)
{
    // Every request hangs, so only cancellation can end the get before the time-out.
    server.setHandler([](const auto &) { return Reply{200, "", {}, true}; });
    // The timer runs inside get's wait, where running() must be true.
    QTimer::singleShot(100, [&] {
        EXPECT_TRUE(client.running());
        client.cancelRunning();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(client.get(url("/hang")), ECancel);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(client.running());
}

#ifdef __linux__
// Returns the number after a field of /proc/self/status, in kB: for "VmRSS:   12345 kB" it cuts
// the field name, trims, splits on spaces and reads 12345. It returns -1 when the file can't be
// opened or the field is absent.
qint64 statusKiB(const char *field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLongLong();
    return -1;
}

// A gigabyte without a length, sent as fast as the network takes it by a server in a thread of
// its own, is refused at the limit, and memory rises by far less than a gigabyte on the way
// (the peak is reset first where the system allows).
TEST_F(HttpClientTest, AnEndlessAnswerCostsNoMoreMemoryThanTheLimitAllows)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps freed buffers resident; measured in the plain build";
#endif
    // The far server runs its own event loop on a worker thread, so it keeps writing while the
    // main thread's client reads. The semaphore holds the main thread until the address is set.
    QSemaphore listening;
    QByteArray address;
    // Written by the worker before release and read by the main thread after acquire; the
    // semaphore orders these accesses.
    QEventLoop *serving = nullptr;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        FakeHttpServer far([](const auto &) { return Reply{200, "", {}, false, 0, 1LL << 30}; });
        far.listen();
        QEventLoop loop;
        serving = &loop;
        address = far.baseUrl();
        listening.release();
        loop.exec();
    }));
    thread->start();
    listening.acquire();
    QFile reset("/proc/self/clear_refs");
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    reset.close();
    const qint64 before = statusKiB("VmRSS:");

    EXPECT_THROW(client.get((address + "/endless").toStdString()), EResponseTooLarge);

    // VmHWM is the peak resident size, so it catches the highest point reached during the get, not
    // just the size after it.
    const qint64 peak = statusKiB("VmHWM:");
    // The loop lives on the worker thread's stack, so it is quit through a call on its own thread;
    // the thread then leaves its lambda and destroys its server before wait returns.
    QMetaObject::invokeMethod(serving, &QEventLoop::quit);
    thread->wait();
    // A failed read leaves before at -1, so the assert stops the check rather than measuring from
    // -1.
    ASSERT_GT(before, 0);
    // The client keeps its default limit here, so the bound is four times that limit converted to
    // KiB.
    EXPECT_LT(peak - before, 4 * HttpClient::defaultMaxResponseBytes / 1024)
        << "before " << before << " KiB, peak " << peak << " KiB";
}
#endif

} // namespace
