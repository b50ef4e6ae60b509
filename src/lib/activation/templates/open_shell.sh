. "$1" || exit
commands=$(mktemp -d) || exit
trap 'rm -rf "$commands"' EXIT
for name in orvik.py qev{tool,efuse,secure}{,.py} refreshctl.py layoutctl.py; do
    declare -F "$name" >/dev/null || continue
    printf '#!%s\n%s\n%s "$@"\n' "$BASH" "$(declare -f)" "$name" >"$commands/$name"
    chmod +x "$commands/$name"
done
PATH=$commands:$PATH "${SHELL:-bash}"
