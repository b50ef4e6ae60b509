"""A throw-away certificate authority, and the certificate that it gives 127.0.0.1."""

import ssl
import subprocess


def create_authority(folder):
    """Returns the authority's certificate file and the TLS context of a server that it vouches for."""
    folder.mkdir(parents=True)
    create_certificate(folder, "authority", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    create_certificate(
        folder,
        "server",
        *("-CA", "authority.pem", "-CAkey", "authority.key"),
        *("-addext", "basicConstraints=CA:FALSE", "-addext", "extendedKeyUsage=serverAuth"),
        *("-addext", "subjectAltName=IP:127.0.0.1"),
    )
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(folder / "server.pem", folder / "server.key")
    return folder / "authority.pem", context


def create_certificate(folder, name, *options):
    command = f"openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 30 -subj /CN=sandbox-{name}"
    files = ["-keyout", f"{name}.key", "-out", f"{name}.pem"]
    subprocess.run([*command.split(), *files, *options], cwd=folder, check=True, capture_output=True)
