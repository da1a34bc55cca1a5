# Readers of a machine-readable Debian copyright file (format 1.0), sourced by the tests that
# check one. Each takes the file last.

# files_field PATTERNS FIELD FILE: the first line of FIELD in the Files paragraph whose Files field
# is exactly PATTERNS.
files_field() {
    awk -v files="Files: $1" -v field="$2:" -v RS= -F '\n' '$1 == files {
        for (i = 2; i <= NF; i++) if (index($i, field) == 1) { print substr($i, length(field) + 2); exit }
    }' "$3"
}

# licence_text NAME FILE: the text of the stand-alone License paragraph NAME, unwrapped as plain
# lines (its "." lines empty).
licence_text() {
    awk -v licence="License: $1" -v RS= -F '\n' '$1 == licence {for (i = 2; i <= NF; i++) print $i}' "$2" |
        sed 's/^ //; s/^\.$//'
}

# files_patterns FILE: every pattern of every Files field, one a line.
files_patterns() {
    awk '/^Files:/ {in_files = 1; sub(/^Files:/, ""); print; next}
         in_files && /^[ \t]/ {print; next}
         {in_files = 0}' "$1" | tr -s ' \t' '\n' | sed '/^$/d'
}
