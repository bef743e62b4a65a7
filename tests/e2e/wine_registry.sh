# Shared by the Wine scripts that lay out an installed game: registry values
# in the runner's prefix, removed again on exit, and Linux paths as Wine's
# programs name them. Source it after setting $runner; it adds to $on_exit.

# winpath PATH: /a/b -> Z:\a\b (Wine's drive Z: is the root folder).
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# reg_set KEY NAME DATA: a text value; the key (HKLM\... or HKCU\...) is
# deleted on exit. Arguments reach Wine as UTF-8 whatever the caller's locale.
reg_keys=()
reg_set() {
  reg_keys+=("$1")
  LC_ALL=C.UTF-8 "$runner" reg add "$1" /v "$2" /d "$3" /f >/dev/null
}
reg_clear() {
  local key
  for key in "${reg_keys[@]}"; do LC_ALL=C.UTF-8 "$runner" reg delete "$key" /f >/dev/null 2>&1 || true; done
  reg_keys=()
}
on_exit="reg_clear; ${on_exit:-}"
