#!/usr/bin/env python3
"""A race service client written from the game's first protocol alone: six endpoints under
/cindertrack2/, one form line per POST, answers judged by their body text only (the HTTP status is
not looked at), no account tokens. It plays the part of an old game: a publication that gets any
answer pays the player and keeps the time; only a network error (no answer) does not.

    documented_client.py URL signup
    documented_client.py URL rename USERID NAME
    documented_client.py URL publish USERID RECORDING_FILE TRACK TIMER STARTSIDE CARTYPE
    documented_client.py URL races TRACK
    documented_client.py URL search NAME
    documented_client.py URL download RACEID

Prints what the old game would do with the answer, one line, and exits with 0; a network error
prints "network error: ..." and exits with 2.
"""
import base64
import http.client
import sys
import urllib.parse

TIMEOUT_SECONDS = 10


def clean_name(typed):
    return "".join(c for c in typed if c not in "',/\"")


def form_encode(text):
    return urllib.parse.quote(text.encode("utf-8"), safe="-_.~")


class NetworkError(Exception):
    pass


def request(base, method, path, body=None):
    parts = urllib.parse.urlsplit(base)
    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=TIMEOUT_SECONDS)
    try:
        headers = {"Content-Type": "application/x-www-form-urlencoded"} if body is not None else {}
        connection.request(method, "/cindertrack2/" + path, body=body, headers=headers)
        # Whatever the status: the body is the answer.
        return connection.getresponse().read().decode("utf-8", "replace")
    except (OSError, http.client.HTTPException) as error:
        raise NetworkError(type(error).__name__ + " " + str(error)) from error
    finally:
        connection.close()


def post(base, endpoint, fields):
    return request(base, "POST", endpoint, "&".join(name + "=" + value for name, value in fields))


def signup(base):
    answer = post(base, "signup.php", [("userid", "0"), ("game", "User")])
    user_id, name = answer.split(",", 1)
    return "account " + str(int(user_id)) + " " + name


def rename(base, user_id, typed):
    name = clean_name(typed)
    answer = post(base, "updatename.php", [("userid", user_id), ("game", "User"), ("username", form_encode(name))])
    if answer == "0":
        return "name taken on: " + (name or "Player" + str(100 + int(user_id)))
    return "Username Taken"


def publish(base, user_id, recording_file, track, timer, start_side, car_type):
    with open(recording_file, "rb") as recording:
        image = base64.b64encode(recording.read()).decode("ascii")
    post(base, "create.php", [("image_file", image), ("image_filename", "data.txt"), ("game", "Race"),
                              ("userid", user_id), ("track", track), ("numlaps", "10"), ("kart", "12"),
                              ("timer", timer), ("startside", start_side), ("cartype", car_type),
                              ("carnumber", "7")])
    # The answer's text is not looked at: any answer is a publication.
    return "published: 2000 coins paid, TotalTime" + track + " = " + timer


def race_list(answer):
    if answer == "NAN":
        return "no races"
    entries = [entry for entry in answer.split("/") if entry]
    return "races: " + " | ".join(entry.split(",")[0] + " " + entry.split(",")[7] for entry in entries)


def races(base, track):
    return race_list(post(base, "getraces.php", [("CarType", "5"), ("CurrentTrack", track), ("NumLaps", "10"),
                                                 ("Page", "1")]))


def search(base, typed):
    return race_list(post(base, "searchraces.php", [("UserName", form_encode(clean_name(typed))), ("Page", "1"),
                                                    ("refresh", "true")]))


def download(base, race_id):
    values = [value for value in request(base, "GET", "download.php?RaceID=" + race_id).split(",")]
    return "recording of " + str(len(values)) + " values"


COMMANDS = {"signup": signup, "rename": rename, "publish": publish, "races": races, "search": search,
            "download": download}


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in COMMANDS or sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return 0 if "--help" in sys.argv or "-h" in sys.argv else 1
    try:
        print(COMMANDS[sys.argv[2]](sys.argv[1], *sys.argv[3:]))
    except NetworkError as error:
        print("network error: " + str(error))
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
