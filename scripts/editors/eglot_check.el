;;; eglot_check.el --- the README's eglot configuration in a batch Emacs  -*- lexical-binding: t -*-
;; Loads the README's init.el ($CHECK_INIT), opens the project's start file ($CHECK_FILE), waits for
;; the known diagnostic in Flymake, and then uses the README's commands and keys as a user would,
;; in the order that scripts/check-editors gives: the code action, both forms of the fixes, the
;; document's formatting, the hover command at once after it, the completion that C-M-i runs, the
;; definition key on a name of the project and on a library type, the included file opened from its own folder,
;; both forms of the formatting of all files, hovers overtaken by changes, references and the
;; document's index (imenu), answering eglot's questions as the user would. Writes what the editor
;; got, with the texts of the project's files after each edit, the client's warnings and errors
;; and the servers it started, to the JSON file $CHECK_RESULT. With $CHECK_MISSING set the server
;; is not on the PATH, and only what the editor said is written. With $CHECK_MODEL set it runs the
;; moments of the model project instead (a class typed again above the include of its file; the
;; hover of a class on a base that does not exist).
;; A batch Emacs has no command loop: its post-command hook, which eglot-ensure and Flymake wait
;; for, and the idle timers of a user's pause between two commands (eglot sends its changes from
;; one), are run by hand.
(require 'json)
(require 'subr-x)
(require 'cl-lib)
(package-activate-all)
(setq make-backup-files nil auto-save-default nil create-lockfiles nil)

(defvar check-result nil "What the editor got so far.")
(defvar check-problems nil)
(defvar check-asked nil)
(defvar check-told nil "The server's messages below a warning, which ask nothing (the count of the fixes is one).")
(defvar check-offered nil "The choices of the last list the user chose from on purpose.")
(defvar check-choosing nil "Non-nil while the user chooses from a list on purpose, not answering a question.")
(defvar check-hover-ids nil "The ids of the hover requests sent.")
(defvar check-hover-answers nil "What each hover got, the latest first.")
(defvar check-hover-times nil "When each hover got its answer (float-time), the latest first.")
(advice-add 'display-warning :before
            (lambda (type message &optional level &rest _)
              (when (memq level '(nil :warning :error :emergency))
                (push (format "warning (%s): %s" type message) check-problems))))

;; The client's answers with an error, the server's messages shown as warnings or errors, and what
;; each hover got (advised once the libraries are loaded, which define the functions anew).
(defvar check-race-refusals nil "eglot's refusals of edits made from an older version of a buffer.")
(defvar check-race-typing nil "What the user types as the next workspace edit arrives, once.")
(with-eval-after-load 'jsonrpc
  (advice-add 'jsonrpc--reply :before
              (lambda (_connection id &rest reply)
                (when-let ((error (plist-get reply :error)))
                  ;; An edit made from an older text than the buffer's, refused as it should be.
                  (if (string-match-p "require version" (or (plist-get error :message) ""))
                      (push (plist-get error :message) check-race-refusals)
                    (push (format "error answer to %s: %S" id error) check-problems)))))
  (advice-add 'jsonrpc-connection-send :before
              (lambda (_connection &rest message)
                (when (eq (plist-get message :method) :textDocument/hover)
                  (push (plist-get message :id) check-hover-ids))))
  (advice-add 'jsonrpc-connection-receive :before
              (lambda (_connection message)
                (when (and (memq (plist-get message :id) check-hover-ids) (not (plist-get message :method)))
                  (let ((error (plist-get message :error)))
                    (push (float-time) check-hover-times)
                    (push (if error (format "%s %s" (plist-get error :code) (plist-get error :message)) "a hover")
                          check-hover-answers))))))
(with-eval-after-load 'eglot
  ;; The user types while a command's edit is on its way: eglot gets the edit after the keys.
  (advice-add 'eglot--apply-workspace-edit :before
              (lambda (&rest _)
                (when-let ((typing check-race-typing))
                  (setq check-race-typing nil)
                  (funcall typing))))
  (advice-add 'eglot-handle-notification :before
              (lambda (_server method &rest params)
                (when (eq method 'window/showMessage)
                  (if (<= (plist-get params :type) 2)
                      (push (format "shown message: %s" (plist-get params :message)) check-problems)
                    (push (plist-get params :message) check-told))))))

;; The user's answers: yes to eglot's question before it edits, and RET to a choice: the default
;; (the offered action of the server's question) where it may be taken, else the first entry.
(advice-add 'y-or-n-p :override (lambda (prompt) (push prompt check-asked) t))
(advice-add 'completing-read :override
            (lambda (prompt collection &optional predicate require initial _history default &rest _)
              (let ((choices (all-completions "" collection predicate))
                    (default (if (consp default) (car default) default)))
                (if check-choosing (setq check-offered choices) (push prompt check-asked))
                (or initial
                    (and default (or (not require) (member default choices)) default)
                    (seq-find (lambda (choice) (not (string-prefix-p "*" choice))) choices)))))

(defconst check-probe (json-read-from-string (getenv "CHECK_PROBE")))
(defun check-probe (key) (alist-get key check-probe))
(defun check-key (use) (alist-get use (alist-get 'emacs (check-probe 'keys))))
(defvar check-folder (file-name-directory (getenv "CHECK_FILE")))

(defun check-wait (done)
  "Lets the client work until DONE gives non-nil or the probe's time is up."
  (let ((deadline (+ (float-time) (check-probe 'seconds))) value)
    (while (and (not (setq value (funcall done))) (< (float-time) deadline))
      (run-hooks 'post-command-hook)
      (accept-process-output nil 0.05))
    value))

(defun check-pause ()
  "The user's pause before the next command: the idle timers run."
  (dolist (timer (copy-sequence timer-idle-list))
    (timer-event-handler timer)))

(defun check-wait-changed (before at-once)
  "Lets the client work until the project's texts differ from BEFORE and, unless the next key
comes AT-ONCE, have stayed as they are for a second, as a user waits at the keyboard until the
screen settles. BEFORE is the texts after the step before, whatever moved since. Every second
the idle timers run, as they would in an Emacs with a command loop: Emacs 28's jsonrpc stops
reading the messages that arrived together with the answer of a request it waits for (a
command's answer and the edit the server sends right behind it), and reads them only with the
next output of the server, which eldoc's idle hover brings."
  (let ((next (+ (float-time) 1))
        (seen before)
        (since (float-time)))
    (check-wait (lambda ()
                  (let ((now (check-texts)))
                    (unless (equal now seen) (setq seen now since (float-time)))
                    (when (> (float-time) next)
                      (check-pause)
                      (setq next (+ (float-time) 1)))
                    (and (not (equal now before)) (or at-once (> (- (float-time) since) 1))))))))

(defun check-goto (position)
  (goto-char (point-min))
  (forward-line (aref position 0))
  (forward-char (aref position 1)))

(defun check-position (point)
  (save-excursion (goto-char point) (vector (1- (line-number-at-pos)) (current-column))))

(defun check-command (key)
  "The command that the README's KEY names: `M-x COMMAND', or a key sequence; nil if none."
  (let ((command (if (string-prefix-p "M-x " key) (intern (substring key 4)) (key-binding (kbd key)))))
    (and (commandp command) command)))

(defun check-run-key (key)
  "Runs the command of KEY, after `C-u' where KEY starts with it, as typed on the keyboard."
  (let* ((prefixed (string-prefix-p "C-u " key))
         (current-prefix-arg (and prefixed '(4)))
         (last-nonmenu-event ?\r)
         (command (check-command (string-remove-prefix "C-u " key))))
    (call-interactively (or command (user-error "%s runs no command" key)))))

(defun check-diagnostics ()
  (vconcat (mapcar (lambda (d)
                     (list (cons 'message (flymake-diagnostic-text d))
                           (cons 'severity (if (memq (flymake-diagnostic-type d) '(:error eglot-error)) 1 2))
                           (cons 'range (vconcat (check-position (flymake-diagnostic-beg d))
                                                 (check-position (flymake-diagnostic-end d))))))
                   (flymake-diagnostics))))

(defun check-shown (message)
  (seq-find (lambda (d) (string-suffix-p message (flymake-diagnostic-text d))) (flymake-diagnostics)))

(defun check-servers ()
  "The servers eglot runs, by the root of their project."
  (let (roots)
    (maphash (lambda (project servers) (dolist (_ servers) (push (project-root project) roots)))
             eglot--servers-by-project)
    roots))

(defun check-texts (&optional files)
  "The project's FILES (by default the probe's) as the editor holds them: a visiting buffer's
text, else the file's."
  (mapcar (lambda (file)
            (let* ((path (expand-file-name file check-folder))
                   (buffer (find-buffer-visiting path)))
              (cons file (if buffer
                             (with-current-buffer buffer (buffer-substring-no-properties (point-min) (point-max)))
                           (with-temp-buffer (insert-file-contents path) (buffer-string))))))
          (or files (check-probe 'files))))

(defun check-type-after (anchor line)
  "Types LINE on a line of its own after the line ANCHOR of the current buffer, in two goes."
  (goto-char (point-min))
  (unless (re-search-forward (concat "^" (regexp-quote anchor) "$") nil t)
    (error "No line %s" anchor))
  (insert "\n" (substring line 0 -2))
  (insert (substring line -2)))

(defun check-messages ()
  (with-current-buffer (messages-buffer) (split-string (buffer-string) "\n" t)))

(defun check-run ()
  (let ((file (getenv "CHECK_FILE")))
    (load (getenv "CHECK_INIT") nil t)
    (find-file file)
    (run-hooks 'post-command-hook)
    (cond ((getenv "CHECK_MISSING") (check-missing))
          ((getenv "CHECK_SPACES") (check-spaces))
          ((getenv "CHECK_MODEL") (check-model-run))
          (t (check-session file)))))

(defvar check-model nil "What the run on the model project got.")

(defun check-model-wait (done)
  "As `check-wait', with the idle timers run every second (eglot sends a change from one)."
  (let ((next (+ (float-time) 1)))
    (check-wait (lambda ()
                  (when (> (float-time) next)
                    (check-pause)
                    (setq next (+ (float-time) 1)))
                  (funcall done)))))

(defun check-model-reports (message)
  "The diagnostics of the current buffer that say MESSAGE: their line (eglot shows no related
information)."
  (vconcat (delq nil (mapcar (lambda (d)
                               (when (string-suffix-p message (flymake-diagnostic-text d))
                                 (list (cons 'message (flymake-diagnostic-text d))
                                       (cons 'line (1- (line-number-at-pos (flymake-diagnostic-beg d)))))))
                             (flymake-diagnostics)))))

(defun check-model-index-names (index)
  "The names of an imenu INDEX, a submenu's name before its entries', without imenu's own."
  (seq-mapcat (lambda (entry)
                (let ((name (subst-char-in-string (aref imenu-space-replacement 0) ?\s (car entry))))
                  (cond ((string-prefix-p "*" name) nil)
                        ((imenu--subalist-p entry) (cons name (check-model-index-names (cdr entry))))
                        (t (list name)))))
              index))

(defun check-model-redeclared (main model)
  "A class of the included file typed again above the include in MAIN, with that file open; then
its diagnostics and its index, as imenu offers it."
  ;; Opened first: eglot keeps the diagnostics of visited files only, and the server publishes a
  ;; file's as they change.
  (find-file (expand-file-name (alist-get 'left_out model) check-folder))
  (run-hooks 'post-command-hook)
  (check-model-wait #'eglot-managed-p)
  ;; Flymake starts in a buffer once it is shown; a batch Emacs has no redisplay to run the hook.
  (run-hooks 'window-configuration-change-hook)
  (check-pause)
  (let ((left-out (current-buffer)))
    (switch-to-buffer main)
    (goto-char (point-min))
    (insert (mapconcat (lambda (line) (concat line "\n")) (alist-get 'typed model) ""))
    (run-hooks 'post-command-hook)
    (check-model-wait (lambda () (> (length (check-model-reports (alist-get 'redeclared model))) 0)))
    (push (cons 'typed_here (check-model-reports (alist-get 'redeclared model))) check-model)
    (switch-to-buffer left-out))
  (run-hooks 'post-command-hook)
  (check-model-wait (lambda () (and (> (length (check-model-reports (alist-get 'redeclared model))) 0)
                                    (> (length (check-model-reports (alist-get 'body_report model))) 0))))
  (push (cons 'left_out_diagnostics (vconcat (check-model-reports (alist-get 'redeclared model))
                                             (check-model-reports (alist-get 'body_report model))))
        check-model)
  ;; The names of imenu's index as it offers them, the entries of every submenu too.
  (let ((check-choosing t)) (check-run-key (check-key 'symbols)))
  (push (cons 'left_out_symbols (vconcat (check-model-index-names imenu--index-alist))) check-model)
  (switch-to-buffer main))

(defun check-model-hover (main model)
  "A class on a base that does not exist typed at the end of MAIN, hovered where a global names it."
  (switch-to-buffer main)
  (goto-char (point-max))
  (insert (mapconcat (lambda (line) (concat line "\n")) (alist-get 'base_typed model) ""))
  (run-hooks 'post-command-hook)
  (check-model-wait (lambda () (check-shown (alist-get 'base_report model))))
  (goto-char (point-min))
  (re-search-forward (concat "^" (regexp-quote (alist-get 'hovered model)) "$"))
  (beginning-of-line)
  (forward-char 1)
  (when (buffer-live-p eldoc--doc-buffer)
    (with-current-buffer eldoc--doc-buffer (let ((inhibit-read-only t)) (erase-buffer))))
  (let ((answered (length check-hover-answers)))
    (check-run-key (check-key 'hover))
    (check-model-wait (lambda () (and (> (length check-hover-answers) answered)
                                      (buffer-live-p eldoc--doc-buffer) (> (buffer-size eldoc--doc-buffer) 0)))))
  (push (cons 'base_hover (and (buffer-live-p eldoc--doc-buffer)
                               (with-current-buffer eldoc--doc-buffer (buffer-string))))
        check-model))

(defun check-model-run ()
  "The run on the model project: its moments one after the other."
  (let ((main (current-buffer))
        (model (check-probe 'model)))
    (check-wait #'eglot-current-server)
    (check-wait (lambda () (check-shown (check-probe 'message))))
    (check-pause)
    (check-model-redeclared main model)
    (check-model-hover main model)
    (push (cons 'model check-model) check-result)))

(defun check-spaces ()
  "The run on the spaces project: the every-file form of \"format all files\" first thing, until
the project's texts have changed and settled."
  (let* ((files (alist-get 'files (check-probe 'spaces)))
         (before (check-texts files))
         (seen before)
         (since (float-time))
         (next (+ (float-time) 1)))
    (check-wait #'eglot-current-server)
    (check-wait (lambda () (check-shown (check-probe 'message))))
    (check-pause)
    (check-run-key (check-key 'format_every))
    ;; Every second the idle timers run, as in check-wait-changed.
    (check-wait (lambda ()
                  (let ((now (check-texts files)))
                    (unless (equal now seen) (setq seen now since (float-time)))
                    (when (> (float-time) next)
                      (check-pause)
                      (setq next (+ (float-time) 1)))
                    (and (not (equal now before)) (> (- (float-time) since) 2)))))
    (push (cons 'spaces_texts (check-texts files)) check-result)))

(defun check-missing ()
  "What the editor said when it found no server to start."
  (check-pause)
  (run-hooks 'post-command-hook)
  (dolist (line (check-messages))
    (unless (string-prefix-p "Loading " line) (push (concat "message: " line) check-problems)))
  nil)

(defvar check-texts-by-step nil "The project's texts after each step that edits.")
(defvar check-overtaken nil "What the hovers of each step got, and what the editor showed meanwhile.")

(defun check-session (file)
  (let ((main (current-buffer)))
    (cl-labels
        ((edit (step run &optional at-once)
           ;; Runs RUN in the start file and keeps the texts once its edit is in (a fix command's
           ;; edit is in when the server tells its count of the fixes: in a message, or in a
           ;; question where fixes were left out); then the user pauses, unless the next key
           ;; comes AT-ONCE.
           (let ((before (or (cdar check-texts-by-step) (check-texts)))
                 (asked (length check-asked))
                 (told (length check-told)))
             (switch-to-buffer main)
             (funcall run)
             (if (memq step '(fix fix_every))
                 (check-wait (lambda ()
                               (seq-find (lambda (count) (string-match-p (regexp-quote (check-probe 'question)) count))
                                         (append (seq-take check-asked (- (length check-asked) asked))
                                                 (seq-take check-told (- (length check-told) told))))))
               (check-wait-changed before at-once))
             (push (cons step (check-texts)) check-texts-by-step)
             (unless at-once (check-pause) (run-hooks 'post-command-hook))))
         (key (use) (lambda () (check-run-key (check-key use))))
         (hover ()
           (check-goto (check-probe 'hover))
           (when (buffer-live-p eldoc--doc-buffer)
             (with-current-buffer eldoc--doc-buffer (let ((inhibit-read-only t)) (erase-buffer))))
           (check-run-key (check-key 'hover)))
         (hover-text ()
           (and (buffer-live-p eldoc--doc-buffer) (> (buffer-size eldoc--doc-buffer) 0)
                (with-current-buffer eldoc--doc-buffer (buffer-string))))
         (overtaken-by (step run)
           ;; What the hovers of RUN got, and what the editor showed meanwhile: its warnings and
           ;; errors, and the messages that repeat the error a hover was answered with.
           (let ((problems (length check-problems))
                 (messages (length (check-messages)))
                 (answered (length check-hover-answers)))
             (funcall run)
             (check-wait (lambda () (> (length check-hover-answers) answered)))
             (accept-process-output nil 0.1)
             (let* ((answers (reverse (seq-take check-hover-answers (- (length check-hover-answers) answered))))
                    (errors (seq-remove (lambda (answer) (equal answer "a hover")) answers))
                    (echoed (seq-filter (lambda (line)
                                          (seq-find (lambda (error) (string-search (substring error (1+ (string-search " " error))) line))
                                                    errors))
                                        (nthcdr messages (check-messages)))))
               (push (cons step (list (cons 'answer (or (car errors) (car answers)))
                                      ;; eldoc may show an older hover again: only an answer counts.
                                      (cons 'hover (and (member "a hover" answers) (hover-text)))
                                      (cons 'shown (vconcat (seq-take check-problems (- (length check-problems) problems))
                                                            echoed))))
                     check-overtaken))))
         (type-one ()
           (check-goto (check-probe 'typed))
           (end-of-line)
           (insert "x")))
      (check-wait #'eglot-current-server)
      (check-wait (lambda () (check-shown (check-probe 'message))))
      (push (cons 'diagnostics (check-diagnostics)) check-result)
      ;; Every key and command of the table runs a command in the buffer.
      (push (cons 'checked (alist-get 'all (alist-get 'emacs (check-probe 'keys)))) check-result)
      (push (cons 'unbound (vconcat (seq-remove #'check-command (alist-get 'all (alist-get 'emacs (check-probe 'keys))))))
            check-result)
      (let ((server (eglot-current-server)))
        (check-pause)
        (edit 'action (lambda ()
                        (check-goto (check-probe 'action))
                        (let ((check-choosing t)) (check-run-key (check-key 'action)))))
        (push (cons 'offered (vconcat check-offered)) check-result)
        (edit 'fix (key 'fix))
        (edit 'fix_every (key 'fix_every))
        ;; The hover comes at once after the formatting, which also took away the file's empty
        ;; last line, and after the idle timer that sends eglot's changes: the time until its
        ;; answer.
        (edit 'format_document (key 'format_document) t)
        (check-pause)
        (let ((answered (length check-hover-answers))
              (asked (float-time)))
          (hover)
          (check-wait (lambda () (> (length check-hover-answers) answered)))
          (when (> (length check-hover-answers) answered)
            (push (cons 'format_hover_ms
                        (* 1000 (- (nth (- (length check-hover-times) answered 1) check-hover-times) asked)))
                  check-result)))
        (check-wait #'hover-text)
        (push (cons 'hover (hover-text)) check-result)
        ;; C-M-i completes with the functions of completion-at-point-functions; the first one that
        ;; answers gives the table that the completion offers.
        (check-goto (check-probe 'completion))
        (let ((capf (run-hook-wrapped 'completion-at-point-functions (lambda (f) (and (functionp f) (funcall f))))))
          (push (cons 'completion (vconcat (and capf (all-completions "" (nth 2 capf))))) check-result))
        (let (definitions)
          (seq-doseq (position (check-probe 'definitions))
            (switch-to-buffer main)
            (check-goto position)
            (check-run-key (check-key 'definition))
            (unless (eq (current-buffer) main)
              (push (list (cons 'file (buffer-file-name)) (cons 'line (thing-at-point 'line t))) definitions)
              (run-hooks 'post-command-hook)
              (unless (eq (eglot-current-server) server)
                (push (format "%s has another server than the project: %s" (buffer-file-name)
                              (if (eglot-current-server) (jsonrpc-name (eglot-current-server)) "none"))
                      check-problems))))
          (push (cons 'definitions (vconcat (reverse definitions))) check-result))
        ;; The included file opened from its own folder, as with C-x C-f.
        (find-file (expand-file-name "src/ship.k" (file-name-directory file)))
        (run-hooks 'post-command-hook)
        (check-wait (lambda () (eglot-managed-p)))
        (check-pause)
        (run-hooks 'post-command-hook)

        (edit 'format (key 'format))
        ;; A hover at once after the every-file formatting's edit, then a hover while a typed
        ;; change waits for its analysis and one more character typed: nothing may be shown of the
        ;; hovers that newer changes overtake.
        (overtaken-by 'format_every (lambda () (edit 'format_every (key 'format_every) t) (hover)))
        (overtaken-by 'typed (lambda ()
                               (type-one)
                               (check-pause)
                               (hover)
                               (accept-process-output nil 0.2)
                               (type-one)
                               (check-pause)))

        (switch-to-buffer main)
        (check-goto (check-probe 'references))
        (let ((check-choosing t)) (check-run-key (check-key 'references)))
        (let (references (at (point-min)))
          (with-current-buffer (get-buffer "*xref*")
            (while (setq at (next-single-property-change at 'xref-item))
              (when-let ((item (get-text-property at 'xref-item)))
                (let ((location (xref-item-location item)))
                  (push (list (cons 'file (xref-location-group location))
                              (cons 'line (1- (xref-location-line location))))
                        references)))))
          (push (cons 'references (vconcat (reverse references))) check-result))
        (switch-to-buffer main)
        (let ((check-choosing t)) (check-run-key (check-key 'symbols)))
        ;; imenu shows the blanks of a name as `imenu-space-replacement'.
        (push (cons 'symbols (vconcat (mapcar (lambda (name) (subst-char-in-string (aref imenu-space-replacement 0) ?\s name))
                                              check-offered)))
              check-result)

        (switch-to-buffer main)
        (check-pause)
        (check-wait (lambda () (and (= (length (flymake-diagnostics)) 1) (check-shown (check-probe 'message)))))
        (push (cons 'diagnostics_after (check-diagnostics)) check-result)
        (push (cons 'changed_elsewhere
                    (vconcat (mapcar #'buffer-file-name
                                     (seq-filter (lambda (b) (and (buffer-file-name b) (buffer-modified-p b))) (buffer-list)))))
              check-result)
        ;; The user types while a workspace command runs: a line in the start file while the
        ;; command's edit is on its way, and one in another buffer just before the command, within
        ;; eglot's change delay (the pause that sends the changes has not come yet).
        (let (typed-by-step final-by-step refusals-by-step)
          (seq-doseq (race (check-probe 'races))
            (let* ((step (intern (alist-get 'step race)))
                   (buffer (find-buffer-visiting (expand-file-name (alist-get 'file race) check-folder)))
                   (first (alist-get 'first race))
                   (second (alist-get 'second race))
                   (refused (length check-race-refusals))
                   typed)
              (with-current-buffer buffer (check-type-after (alist-get 'after race) first))
              (check-pause)
              (run-hooks 'post-command-hook)
              (switch-to-buffer main)
              (if (not (eq step 'race_before))
                  (progn
                    (setq check-race-typing (lambda ()
                                              (with-current-buffer buffer (check-type-after first second))
                                              (setq typed (check-texts))))
                    (check-run-key (check-key (intern (alist-get 'command race))))
                    ;; The server answers eglot's command first and sends the edit just after it.
                    (check-wait (lambda () (null check-race-typing)))
                    (setq check-race-typing nil))
                (with-current-buffer buffer (check-type-after first second))
                (setq typed (check-texts))
                (check-run-key (check-key (intern (alist-get 'command race)))))
              (when typed
                (check-wait-changed typed nil)
                (push (cons step typed) typed-by-step)
                (push (cons step (check-texts)) final-by-step))
              (push (cons step (- (length check-race-refusals) refused)) refusals-by-step)))
          (push (cons 'race_typed typed-by-step) check-result)
          (push (cons 'race_texts final-by-step) check-result)
          (push (cons 'race_refusals refusals-by-step) check-result))
        (push (cons 'servers (length (check-servers))) check-result)
        (push (cons 'server_roots (vconcat (check-servers))) check-result)
        (when-let ((stderr (get-buffer (format "*%s stderr*" (jsonrpc-name server)))))
          (with-current-buffer stderr
            (dolist (line (split-string (buffer-string) "\n" t))
              (push (concat "server stderr: " line) check-problems))))
        (eglot-shutdown server)))))

(condition-case failure (check-run)
  (error (push (format "Lisp error: %S" failure) check-problems)))
(progn
  (push (cons 'texts check-texts-by-step) check-result)
  (push (cons 'overtaken check-overtaken) check-result)
  (push (cons 'editor (format "Emacs %s, eglot %s" emacs-version
                              (or (ignore-errors (package-version-join (package-desc-version (cadr (assq 'eglot package-alist)))))
                                  "?")))
        check-result)
  (push (cons 'asked (vconcat (reverse check-asked))) check-result)
  (push (cons 'problems (vconcat (reverse check-problems))) check-result)
  (with-temp-file (getenv "CHECK_RESULT") (insert (json-encode check-result))))
(kill-emacs 0)
