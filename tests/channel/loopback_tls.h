/*
 * Runs a small HTTPS server inside the test process, with the reply's delay, Date header and
 * status chosen by the test. TlsIdentity::Make has to run first, because TimeServer loads the
 * certificate and key from their paths while it is constructed. The server listens on its own
 * thread from the end of the constructor until the destructor joins it. Handlers share two atomics
 * with the test's thread; the other values they read are fixed at construction.
 */
#pragma once
// HTTPS servers on 127.0.0.1 for the channel tests, each with a certificate
// made at test time (a self-signed P-256 key for the address 127.0.0.1), so
// that a test can trust one server's certificate and not another's.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

namespace test {

// A key and a self-signed certificate for 127.0.0.1, written as PEM files.
struct TlsIdentity {
    std::string certFile;
    std::string keyFile;

    // The directory must exist already, as fopen creates files but no directories. Names must
    // differ within one directory, or the second identity overwrites the first.
    static TlsIdentity Make(const std::filesystem::path& dir, const std::string& name) {
        TlsIdentity id{(dir / (name + "_cert.pem")).string(), (dir / (name + "_key.pem")).string()};
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        // The field counts from zero, so 2 means X.509 version 3, which extensions require.
        X509_set_version(cert, 2);
        // The mask keeps the serial number within 31 bits and so never negative.
        ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::hash<std::string>{}(name) & 0x7fffffff));
        // Valid from an hour ago, which leaves room for small clock differences.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* subject = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // The common name is the same for every identity, so the organization is what tells their
        // subjects apart.
        X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, subject);
        // Clients that connect to an IP address match it against this entry.
        AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
        AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
        // The signature covers all the fields above, so it has to come after them.
        X509_sign(cert, key, EVP_sha256());
        if (FILE* f = std::fopen(id.certFile.c_str(), "w")) {
            PEM_write_X509(f, cert);
            std::fclose(f);
        }
        if (FILE* f = std::fopen(id.keyFile.c_str(), "w")) {
            PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
            std::fclose(f);
        }
        X509_free(cert);
        EVP_PKEY_free(key);
        return id;
    }

private:
    static void AddExtension(X509* cert, int nid, const char* value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // X509_add_ext stores a copy, so the extension is still ours to free.
        if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
    }
};

// Answers GET /getTime (and /) after `delay` with the given "Date" header
// (none when empty) and status.
class TimeServer {
public:
    TimeServer(const TlsIdentity& id, std::string date, std::chrono::milliseconds delay, int status = 200)
        : server_(id.certFile.c_str(), id.keyFile.c_str()), date_(std::move(date)), delay_(delay), status_(status) {
        auto handler = [this](const httplib::Request&, httplib::Response& res) {
            const auto end = std::chrono::steady_clock::now() + delay_;
            // Sleeps in 5 ms slices so that a long delay ends soon after stopping_ is set.
            while (!stopping_ && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!date_.empty()) res.set_header("Date", date_);
            res.status = status_;
            res.set_content("{}", "application/json");
            ++answered;
        };
        server_.Get("/getTime", handler);
        server_.Get("/", handler);
        // Binding before the thread starts means port_ is known by the time Url is called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~TimeServer() {
        // Set before the join, which would otherwise wait out the delay of a pending reply.
        stopping_ = true;
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url(const std::string& path = "/getTime") const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Goes up after the delay, once the reply is filled in, so a client that gave up earlier may
    // still be counted.
    std::atomic<int> answered{0};

private:
    httplib::SSLServer server_;
    std::string date_;
    std::chrono::milliseconds delay_;
    int status_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace test
