#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace vx::test {

// The files of a TLS set-up: a certificate authority, a server certificate it signed, and
// a foreign authority that signed nothing of it.
struct TestCertificates {
    std::filesystem::path caFile, serverCertificate, serverKey, foreignCaFile;
};

// Makes a new key, then a certificate for it: self-signed unless an authority is given.
inline void MakeCertificate(const std::filesystem::path& certificate,
                            const std::filesystem::path& key, const std::string& commonName,
                            std::vector<std::string> signing = {}) {
    // EC keys: made in milliseconds, where RSA keys take a good part of a second.
    std::vector<std::string> args{"openssl",
                                  "req",
                                  "-x509",
                                  "-newkey",
                                  "ec",
                                  "-pkeyopt",
                                  "ec_paramgen_curve:prime256v1",
                                  "-nodes",
                                  "-days",
                                  "2",
                                  "-subj",
                                  "/CN=" + commonName,
                                  "-keyout",
                                  key.string(),
                                  "-out",
                                  certificate.string()};
    args.insert(args.end(), signing.begin(), signing.end());
    const CommandResult made = RunCommand(args);
    if (made.exitCode != 0) {
        throw std::runtime_error("openssl could not make " + certificate.string() + ":\n" +
                                 made.output);
    }
}

// Made in `folder` with the openssl command line. The server certificate names localhost
// and 127.0.0.1, so that a client checking the host name accepts either.
inline TestCertificates MakeTestCertificates(const std::filesystem::path& folder) {
    TestCertificates files{folder / "ca.crt", folder / "server.crt", folder / "server.key",
                           folder / "foreign-ca.crt"};
    const std::filesystem::path caKey = folder / "ca.key";
    MakeCertificate(files.caFile, caKey, "VX212 test authority");
    MakeCertificate(files.foreignCaFile, folder / "foreign-ca.key", "VX212 foreign authority");
    MakeCertificate(files.serverCertificate, files.serverKey, "localhost",
                    {"-CA", files.caFile.string(), "-CAkey", caKey.string(), "-addext",
                     "subjectAltName=DNS:localhost,IP:127.0.0.1", "-addext",
                     "basicConstraints=critical,CA:FALSE"});
    return files;
}

}  // namespace vx::test
