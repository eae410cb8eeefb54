#!/usr/bin/env python3
"""A race service written from the game's first protocol alone: six endpoints under
/cindertrack2/, kept in memory. It hands out no account tokens, answers a publication with "OK",
names races "r1", "r2", ... and answers every request with status 200 (the game reads bodies).

    documented_service.py [PORT]

Prints "documented service listening on http://127.0.0.1:PORT" once it takes connections.
"""
import base64
import http.server
import sys
import threading
import urllib.parse

PAGE = 5


class Store:
    def __init__(self):
        self.lock = threading.Lock()
        self.names = {}   # account id -> name
        self.races = []   # newest last: dicts of the create fields, with "id" and "name"


STORE = Store()


def fields_of(body):
    """A form line: values as sent, the name's percent escapes undone ("+" stays "+": Base64)."""
    fields = {}
    for pair in body.split("&"):
        name, _, value = pair.partition("=")
        fields[name] = value
    return fields


def race_list(races, page):
    if not races:
        return "NAN"
    shown = list(reversed(races))[PAGE * (page - 1):PAGE * page]
    if not shown:
        return "NAN"
    return "/".join(",".join([race["id"], race["track"], race["timer"], race["numlaps"], race["kart"],
                              race["id"] + ".txt", race["startside"], race["name"], str(len(races)),
                              race["cartype"], race["carnumber"]]) for race in shown)


def signup(fields):
    with STORE.lock:
        account = len(STORE.names) + 1
        STORE.names[account] = "Player" + str(100 + account)
        return str(account) + "," + STORE.names[account]


def updatename(fields):
    account = int(fields["userid"])
    name = urllib.parse.unquote(fields["username"]) or "Player" + str(100 + account)
    with STORE.lock:
        if any(other != account and taken.lower() == name.lower() for other, taken in STORE.names.items()):
            return "1"
        STORE.names[account] = name
        for race in STORE.races:
            if race["account"] == account:
                race["name"] = name
    return "0"


def create(fields):
    with STORE.lock:
        race = dict(fields)
        race["id"] = "r" + str(len(STORE.races) + 1)
        race["account"] = int(fields["userid"])
        race["name"] = STORE.names.get(race["account"], "")
        race["recording"] = base64.b64decode(fields["image_file"]).decode("ascii")
        STORE.races.append(race)
    return "OK"


def getraces(fields):
    with STORE.lock:
        races = [race for race in STORE.races if race["track"] == fields["CurrentTrack"] and
                 (fields["CarType"] == "5" or race["cartype"] == fields["CarType"])]
        return race_list(races, int(fields["Page"]))


def searchraces(fields):
    name = urllib.parse.unquote(fields["UserName"]).lower()
    with STORE.lock:
        return race_list([race for race in STORE.races if race["name"].lower() == name], int(fields["Page"]))


POSTS = {"signup.php": signup, "updatename.php": updatename, "create.php": create, "getraces.php": getraces,
         "searchraces.php": searchraces}


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, text):
        body = text.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        endpoint = self.path.rpartition("/")[2]
        body = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode("utf-8")
        try:
            self.answer(POSTS[endpoint](fields_of(body)))
        except (KeyError, ValueError):
            self.answer("error")

    def do_GET(self):
        path, _, query = self.path.partition("?")
        race_id = urllib.parse.unquote(fields_of(query).get("RaceID", ""))
        with STORE.lock:
            found = [race["recording"] for race in STORE.races if race["id"] == race_id]
        self.answer(found[0] if path.endswith("/download.php") and found else "error")

    def log_message(self, *arguments):
        pass


def main():
    if "--help" in sys.argv or "-h" in sys.argv:
        print(__doc__)
        return 0
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print("documented service listening on http://127.0.0.1:" + str(server.server_address[1]), flush=True)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
