#!/usr/bin/env python3
"""Writes the corpus of damaged save files next to this script.

The files are made with Python and the openssl command line only, independent of the project's
code, with the unit-test key material below (not a deployment's). Rerun after changing a case;
the files are committed so the tests need neither tool.
"""
import hashlib
import os
import subprocess
import base64

HERE = os.path.dirname(os.path.abspath(__file__))
PASSWORD = b"unit-test-password20"
SALT = b"unit-test-salt-18b"
IV = b"unit-test-iv-16b"
KEY = hashlib.pbkdf2_hmac("sha1", PASSWORD, SALT, 1000, 32)


def encrypt(plain: bytes) -> bytes:
    if len(plain) % 16:
        plain += b"\0" * (16 - len(plain) % 16)
    return subprocess.run(["openssl", "enc", "-aes-256-cbc", "-nopad", "-K", KEY.hex(), "-iv", IV.hex()],
                          input=plain, capture_output=True, check=True).stdout


def varint(n: int) -> bytes:
    out = bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        out.append(b | (0x80 if n else 0))
        if not n:
            return bytes(out)


HEADER = bytes([0x00]) + (1).to_bytes(4, "little") + (-1).to_bytes(4, "little", signed=True) + \
    (1).to_bytes(4, "little") + (0).to_bytes(4, "little")


def stream(text: bytes) -> bytes:
    return HEADER + bytes([0x06]) + (1).to_bytes(4, "little") + varint(len(text)) + text + bytes([0x0B])


def b64(data: bytes) -> bytes:
    return base64.b64encode(data)


good = stream(b64(encrypt(b'{"enableMusic":true,"enableSound":true}')))

cases = {
    # stream level
    "empty.ea": b"",
    "truncated-header.ea": good[:9],
    "truncated-text.ea": good[:40],
    "no-end-record.ea": good[:-1],
    "trailing-garbage.ea": good + b"\x00",
    "random.ea": bytes.fromhex("9c4f1e0bd27a3388e5016f4cc2b9d0a7"
                               "53e8f61a2d9b4470c1e38f0a6b5d2c94"
                               "0e7fa1c3d5b68290f4e1a7c3b5d70913"
                               "2468ace0f1357b9d0f2e4c6a8b1d3f57"),
    "bad-version.ea": HEADER[:9] + (2).to_bytes(4, "little") + HEADER[13:] + good[17:],
    "nonstring-root.ea": HEADER + bytes([0x0C]) + (2).to_bytes(4, "little") + varint(6) + b"System" + bytes([0x0B]),
    "wrong-object-id.ea": HEADER + bytes([0x06]) + (7).to_bytes(4, "little") + varint(4) + b"QUJD" + bytes([0x0B]),
    "length-beyond-data.ea": HEADER + bytes([0x06]) + (1).to_bytes(4, "little") + varint(300) + b"QUJD" + bytes([0x0B]),
    "length-six-bytes.ea": HEADER + bytes([0x06]) + (1).to_bytes(4, "little") + b"\x80\x80\x80\x80\x80\x01" + bytes([0x0B]),
    "length-negative.ea": HEADER + bytes([0x06]) + (1).to_bytes(4, "little") + b"\xff\xff\xff\xff\x0f" + bytes([0x0B]),
    "invalid-utf8-in-stream.ea": stream(b"QU\xc3\x28"),
    # Base64 level
    "bad-base64.ea": stream(b"not*base64!!"),
    "base64-bad-padding.ea": stream(b"QQ=A"),
    "base64-with-newline.ea": stream(b64(encrypt(b'{"a":1}')) [:12] + b"\n" + b64(encrypt(b'{"a":1}'))[12:]),
    # cipher level
    "not-multiple-of-16.ea": stream(b64(bytes(range(15)))),
    "ciphertext-30-bytes.ea": stream(b64(bytes(30))),
    # plaintext level
    "invalid-utf8-plaintext.ea": stream(b64(encrypt(b'{"x":"\xff\xfe"}'))),
    "wrong-key.ea": stream(b64(subprocess.run(
        ["openssl", "enc", "-aes-256-cbc", "-nopad", "-K", "00" * 32, "-iv", IV.hex()],
        input=b'{"enableMusic":true,"enableSound":true}'.ljust(48, b"\0"), capture_output=True, check=True).stdout)),
    # JSON level (readable stream and cipher, unusable record)
    "plain-json.ea": b'{"enableMusic":true,"enableSound":true}',
    "bad-json.ea": stream(b64(encrypt(b'{"enableMusic":tru'))),
    "json-not-object.ea": stream(b64(encrypt(b'[true,true]'))),
    "json-wrong-type.ea": stream(b64(encrypt(b'{"enableMusic":"yes","enableSound":true}'))),
}

for name, data in cases.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
# A readable file beside the damaged ones, so the pipeline is known to work on this key.
with open(os.path.join(HERE, "good.ea.ok"), "wb") as f:
    f.write(good)
