#!/usr/bin/env bash
# Every file a comment or a document names exists: a path with a folder (console/console.cpp) as the
# end of some file's path in the checkout, or from the naming file's folder, and a bare file name
# (trace.cpp) as the name of some file of the checkout. Names in capitals (NAME.1.in) or with a
# wildcard are placeholders; what the build makes, and the files of a library it installs, are
# not in the checkout.
set -euo pipefail
unset CDPATH  # cd would print the folder it found through CDPATH
cd -P -- "$(dirname -- "$0")/.."

mapfile -t files < <(git ls-files --cached --others --exclude-standard)
# Each file by every end of its path: web/page/chart.js as chart.js, page/chart.js and itself.
declare -A ends=()
for file in "${files[@]}"; do
    end=$file
    while :; do
        ends[$end]=1
        [[ $end == */* ]] || break
        end=${end#*/}
    done
done
# Made by the build or by tools, files of a library the build installs, or reports osgrade writes
# in its examples: never in the checkout.
made='^(results\.json|class\.html|osdemos\.html|compile_commands\.json|CMakeCache\.txt|.*\.profraw|.*\.profdata|xterm\.(js|css)|addon-fit\.js)$'

# The text of each file that may name files: a document whole, a source's comments.
commentsOf() {
    case $1 in
        *.md | *.1.in) cat -- "$1" ;;
        *.cpp | *.hpp | *.js) grep -E '^\s*//|\s//\s' -- "$1" | sed -E 's|^.*//||' ;;
        *.sh | *.cmake | */CMakeLists.txt | CMakeLists.txt | run | .ci/run) grep -E '^\s*#' -- "$1" ;;
    esac
}

missing=0
for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    folder=$(dirname -- "$file")
    while IFS= read -r name; do
        name=${name%.}  # the end of a sentence
        case $name in *'*'* | *[A-Z][A-Z]* | build/*) continue ;; esac
        [[ ${name##*/} =~ $made ]] && continue
        [ -n "${ends[$name]:-}" ] || [ -e "$folder/$name" ] && continue
        printf '%s names %s, which does not exist\n' "$file" "$name"
        missing=1
    done < <(commentsOf "$file" |
        grep -oP '(?<![\w./~@$-])[\w-]+(/[\w.-]+)*\.(cpp|hpp|js|sh|cmake|json|html|md|in|out|args|txt)\b(?![\w/(-])' |
        sort -u)
done
exit $missing
