"""Fetches one page from the TLS server that the installer runs for this check."""

import os
import ssl
import sys
import urllib.request

port = os.environ.get("QOB_HTTPS_TEST_PORT")
certificate = os.environ.get("QOB_HTTPS_TEST_CERT")
if not port or not certificate:
    sys.exit("Failed: QOB_HTTPS_TEST_PORT and QOB_HTTPS_TEST_CERT must be set by the parent process")

try:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.check_hostname = False
    context.load_verify_locations(cadata=certificate)
    # A proxy could not reach this machine's loopback address.
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}), urllib.request.HTTPSHandler(context=context))
    response = opener.open(f"https://127.0.0.1:{port}/", timeout=10)
except Exception as error:
    print(f"Request failed: {error}")
    sys.exit(1)

if response.status != 200:
    print(f"Request failed. Status code: {response.status}")
    sys.exit(1)

body = response.read()
if body != b"OK":
    print(f"Request failed. Unexpected body: {body!r}")
    sys.exit(1)

print("Request successful!")
print("Response content:", body)
