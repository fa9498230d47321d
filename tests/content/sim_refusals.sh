#!/bin/sh
# Usage: sim_refusals.sh WRECKDOLL_SIM FOLDER. Each refused description must exit 2 and name its fault.
sim="$1"
folder="$2"
refuse() { # description, expected words
    message=$(printf '%s' "$1" | "$sim" - 2>&1 >/dev/null)
    code=$?
    [ "$code" -eq 2 ] || { echo "exit $code for $1"; exit 1; }
    case "$message" in *"$2"*) ;; *) echo "no \"$2\" in: $message"; exit 1 ;; esac
}
refuse '{"lvel": "Flat Test"}' '"lvel"'
refuse '{"pose": 1.5}' '"pose"'
refuse '{"seed": -2}' '"seed"'
refuse '{"inputs": [{"at": 1, "action": "eject"}]}' '"eject" needs a "vehicle"'
message=$("$sim" "$folder" 2>&1 >/dev/null)
code=$?
[ "$code" -eq 2 ] || { echo "exit $code for a folder"; exit 1; }
case "$message" in *"is a folder"*) ;; *) echo "folder: $message"; exit 1 ;; esac
